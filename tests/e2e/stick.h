// The fixture every scenario starts from: a fresh stick holding only the exe, empty targets, and the program
// started from the stick and driven through its main window.
#pragma once
#include "core/path.h"
#include "tests/e2e/disk.h"
#include "tools/windriver/ui.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vk::e2e {

inline constexpr const wchar_t* kMainCaption = L" +Vemokeep v1.0";
inline constexpr const wchar_t* kExeName = L"+Vemokeep.exe";
inline constexpr const wchar_t* kProgramFolder = L"+Vemo\\+Vemokeep";
// The Backups window and the File menu's item that opens it, in English.
inline constexpr const wchar_t* kBackupsItem = L"&Backups \u2026";
inline constexpr const wchar_t* kBackupsCaption = L"+Backups";
// Far above what a run on the test sticks takes (seconds; the 30,000 small files about two minutes under Wine, whose
// SHA-256 is slow, on a busy machine more): reaching it means the program hangs.
inline constexpr Millis kCopyTimeout = 600s;

struct MainTexts {
    const wchar_t* label1;
    const wchar_t* command1;
    const wchar_t* command3;
    const wchar_t* success;
    const wchar_t* failure;
    std::vector<std::wstring> menu; // level-indented, separators as "-"
};

extern const MainTexts kEnglish;
extern const MainTexts kGerman;

std::wstring env(const wchar_t* name);
std::string random_bytes(std::size_t size, unsigned seed);
std::vector<std::wstring> menu_texts(const std::vector<MenuItem>& items);
void note(const std::string& line);
wchar_t letter_of(const std::wstring& drive);
// A text as the program's windows show it: they are ANSI windows, so through the ANSI code page, best fit and all
// (the minus sign U+2212 a hyphen in Western code pages).
std::wstring as_shown(const std::wstring& text);
// A list box's lines, as the list holds them.
std::vector<std::wstring> list_lines(HWND list);
// The Backups window's result line: its one text label, beside the logo's picture.
HWND result_label(HWND window);

// A backup against the stick it copied. Wine's shell makes the folders it copies plain (Windows keeps their
// hidden and system marks); that is told, not failed, as the program hands the copy to the shell. The stick's note
// of its last backup on each target is left out: the program writes it after the copy.
std::vector<std::string> backup_differences(const Tree& stick, const Tree& backup);

// Each test starts on an empty stick holding only the exe, and empty targets; the drives stay mapped.
// VEMOKEEP_E2E_LAYOUT names an unpacked release instead: the stick then holds all of it, and the program is
// started from the folder VEMOKEEP_E2E_HOME of it (relative to the stick's root; the root itself when unset).
class Stick : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring on_stick(const std::wstring& relative) const { return path::join(stick_, relative); }
    // Below the program's own folder on the stick, given relative to it; `from_root` gives it relative to the root.
    std::wstring in_home(const std::wstring& relative) const { return on_stick(from_root(relative)); }
    std::wstring from_root(const std::wstring& relative) const {
        return home_.empty() ? relative : path::join(home_, relative);
    }
    std::wstring on_target(const std::wstring& relative) const { return path::join(target_, relative); }
    std::wstring backup_folder(const std::wstring& drive, const std::wstring& suffix = L"") const {
        return path::join(drive, L"+Vemokeep\\+Vemokeep_" + stamp_ + suffix);
    }
    std::wstring settings_path() const { return in_home(path::join(kProgramFolder, L"+Vemo.ini")); }
    std::wstring initials_path() const { return in_home(path::join(kProgramFolder, L"+Vemokeep_Initialen.txt")); }

    // The program started from `drive`'s root, with that root as its working folder; unless told, from its own
    // folder on the stick, with that folder as its working folder (as a double-click starts it). `working_folder`
    // replaces the working folder (as a shortcut or a prompt elsewhere gives it). Its main window shown.
    HWND start(const std::wstring& drive = L"", const std::wstring& working_folder = L"");
    // Chooses the main window's menu item and waits for the window it opens; null when either is missing.
    HWND open_from_menu(HWND main, const std::wstring& item, const std::wstring& caption);
    // A root file and a folder holding a binary file, on the stick.
    void write_small_content();

    HWND combo(HWND main) const { return control_of_class(main, L"ComboBox"); }

    void expect_idle_view(HWND main, const MainTexts& t) const;
    // Waits for the completion view; message boxes of the shell meanwhile are answered and kept.
    bool wait_for_completion(HWND main, const MainTexts& t);
    // A further run started from the completion view, which already shows: its folder appears, and the run has
    // ended when the start item is offered again; only then does the window take the next start.
    bool wait_for_further_run(HWND main, const std::wstring& folder);
    void expect_completion_view(HWND main, const MainTexts& t, bool success) const;
    // The reason line of the completion view: the one shown text that is none of the window's fixed texts.
    std::wstring reason_line(HWND main, const MainTexts& t) const;
    // True when the completion view reports success; which view it is, is left to the caller to check.
    bool reports_success(HWND main, const MainTexts& t) const;
    // One backup to `drive` from the idle view: choose it, click the start button, wait for the end of the copy.
    bool back_up(HWND main, wchar_t drive, const MainTexts& t);
    // Ends the program the way the user chose; it must end soon and cleanly.
    void expect_program_ends() const;

    IniFile settings() const;

    const std::wstring stick_ = env(L"VEMOKEEP_E2E_STICK").empty() ? L"E:" : env(L"VEMOKEEP_E2E_STICK");
    const std::wstring target_ = env(L"VEMOKEEP_E2E_TARGET").empty() ? L"D:" : env(L"VEMOKEEP_E2E_TARGET");
    const std::wstring full_ = env(L"VEMOKEEP_E2E_FULL");
    const std::wstring layout_ = env(L"VEMOKEEP_E2E_LAYOUT");
    const std::wstring home_ = env(L"VEMOKEEP_E2E_HOME");
    std::wstring exe_;
    std::wstring stamp_;
    std::unique_ptr<ExeProcess> program_;
    std::vector<std::wstring> dialogs_;
};

} // namespace vk::e2e
