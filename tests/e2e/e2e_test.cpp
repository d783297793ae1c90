// The real exe under Wine, started from a mapped stick and driven through its windows from start to end.
#include "tests/e2e/disk.h"
#include "tests/e2e/ui.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace vk::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const wchar_t* kMainCaption = L" +Vemokeep v1.0";
constexpr const wchar_t* kExeName = L"+Vemokeep.exe";
constexpr const wchar_t* kProgramFolder = L"+Vemo\\+Vemokeep";
// Far above what a copy of the test sticks takes (seconds): reaching it means the program hangs.
constexpr Millis kCopyTimeout = 180s;

struct MainTexts {
    const wchar_t* label1;
    const wchar_t* command1;
    const wchar_t* command3;
    const wchar_t* success;
    const wchar_t* failure;
    std::vector<std::wstring> menu; // level-indented, separators as "-"
};

const MainTexts kEnglish{
    L"Save Data of your USB-Stick. Backup Folder:",
    L"Start Backup",
    L"Close",
    L"Your Backup was successful.\nExit Program:",
    L"Your Backup was not successful.\nExit Program:",
    {L"File", L"  Sa&ve", L"  -", L"  E&xit", L"Options", L"  Add Initials", L"  -", L"  Change Language", L"?",
     L"  Disclaimer", L"  -", L"  &Info"},
};

const MainTexts kGerman{
    L"Sichern sie die Daten ihres USB-Sticks. Speicherort:",
    L"Sicherung starten!",
    L"OK",
    L"Der Sicherungsvorgang war erfolgreich. Klicken sie OK um das Programm zu beenden.",
    L"Der Sicherungsvorgang war nicht erfolgreich. Klicken sie OK um das Programm zu beenden.",
    {L"Datei", L"  Sicherung starten", L"  -", L"  Beenden", L"Optionen", L"  Initialen hinzuf\u00fcgen", L"  -",
     L"  Sprache \u00e4ndern", L"?", L"  Haftungsausschluss", L"  -", L"  &Info"},
};

std::wstring env(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD got = GetEnvironmentVariableW(name, value, 1024);
    return got > 0 && got < 1024 ? value : L"";
}

std::string random_bytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

std::vector<std::wstring> menu_texts(const std::vector<MenuItem>& items) {
    std::vector<std::wstring> texts;
    for (const MenuItem& item : items)
        texts.push_back(std::wstring(static_cast<std::size_t>(item.level) * 2, L' ') +
                        (item.separator ? L"-" : item.text));
    return texts;
}

void note(const std::string& line) {
    std::printf("note: %s\n", line.c_str());
}

// A backup against the stick it copied. Wine's shell makes the folders it copies plain (Windows keeps their
// hidden and system marks); that is told, not failed, as the program hands the copy to the shell.
std::vector<std::string> backup_differences(const Tree& stick, const Tree& backup) {
    const auto strict = differences(stick, backup, Folders::KeepAttributes, 5);
    auto loose = differences(stick, backup, Folders::AnyAttributes);
    if (loose.empty() && !strict.empty())
        for (const std::string& line : strict)
            note("the shell did not keep a folder's attributes: " + line);
    return loose;
}

// Each test starts on an empty stick holding only the exe, and empty targets; the drives stay mapped.
class Stick : public ::testing::Test {
  protected:
    void SetUp() override {
        exe_ = env(L"VEMOKEEP_E2E_EXE");
        ASSERT_FALSE(exe_.empty()) << "VEMOKEEP_E2E_EXE must name the exe under test (tests/e2e/run-e2e.sh sets it)";
        for (const std::wstring& drive : {stick_, target_, full_})
            if (!drive.empty() && exists(drive + L"\\"))
                wipe(drive);
        ASSERT_TRUE(CopyFileW(exe_.c_str(), on_stick(kExeName).c_str(), FALSE)) << utf8(exe_);
        stamp_ = today_stamp();
    }

    void TearDown() override {
        if (program_ && program_->running()) {
            ADD_FAILURE() << "the program was still running at the end and was killed";
            program_->kill();
        }
        program_.reset();
    }

    std::wstring on_stick(const std::wstring& relative) const { return stick_ + L"\\" + relative; }
    std::wstring on_target(const std::wstring& relative) const { return target_ + L"\\" + relative; }
    std::wstring backup_folder(const std::wstring& drive, const std::wstring& suffix = L"") const {
        return drive + L"\\+Vemokeep\\+Vemokeep_" + stamp_ + suffix;
    }

    // The program started from the stick, with the stick's root as its working folder; its main window shown.
    HWND start() {
        program_.reset();
        program_ = std::make_unique<Program>(on_stick(kExeName), stick_ + L"\\");
        HWND main = program_->wait_window(kMainCaption);
        EXPECT_TRUE(main) << "no main window \"" << utf8(kMainCaption) << "\"";
        return main;
    }

    HWND combo(HWND main) const { return control_of_class(main, L"ComboBox"); }

    void expect_idle_view(HWND main, const MainTexts& t) const {
        const auto texts = shown_texts(main);
        EXPECT_THAT(texts, Contains(t.label1));
        EXPECT_THAT(texts, Contains(t.command1));
        EXPECT_THAT(texts, Not(Contains(t.command3)));
        EXPECT_THAT(texts, Not(Contains(t.success)));
        EXPECT_TRUE(shown(combo(main))) << "the drive list is hidden";
        EXPECT_THAT(menu_texts(program_->menu(main)), ElementsAreArray(t.menu));
    }

    // Waits for the completion view; message boxes of the shell meanwhile are answered and kept.
    bool wait_for_completion(HWND main, const MainTexts& t) {
        const bool done = wait_until(
            [&] {
                for (std::wstring& dialog : program_->dismiss_dialogs()) {
                    note("the program showed a message box: " + utf8(dialog));
                    dialogs_.push_back(std::move(dialog));
                }
                return shown(control_with_text(main, t.command3)) || !program_->running();
            },
            kCopyTimeout, 200ms);
        return done && program_->running();
    }

    void expect_completion_view(HWND main, const MainTexts& t, bool success) const {
        const auto texts = shown_texts(main);
        EXPECT_THAT(texts, Contains(success ? t.success : t.failure));
        EXPECT_THAT(texts, Not(Contains(success ? t.failure : t.success)));
        EXPECT_THAT(texts, Contains(t.command3));
        EXPECT_THAT(texts, Not(Contains(t.command1)));
        EXPECT_THAT(texts, Not(Contains(t.label1)));
        EXPECT_FALSE(shown(combo(main))) << "the drive list still shows";
    }

    // One backup to `drive` from the idle view: choose it, click the start button, wait for the end of the copy.
    bool back_up(HWND main, wchar_t drive, const MainTexts& t) {
        if (!choose_drive(combo(main), drive)) {
            ADD_FAILURE() << "drive " << utf8(std::wstring(1, drive)) << ": is not in the drive list";
            return false;
        }
        HWND button = control_with_text(main, t.command1);
        if (!button) {
            ADD_FAILURE() << "no button \"" << utf8(t.command1) << "\"";
            return false;
        }
        click(button);
        const bool done = wait_for_completion(main, t);
        EXPECT_TRUE(done) << "no completion view";
        return done;
    }

    // Ends the program the way the user chose; it must end soon and cleanly.
    void expect_program_ends() const {
        EXPECT_TRUE(program_->wait_exit(30s)) << "the program did not end";
        EXPECT_EQ(program_->exit_code(), 0u);
    }

    IniFile settings() const {
        const std::wstring path = on_stick(std::wstring(kProgramFolder) + L"\\+Vemo.ini");
        return exists(path) ? parse_ini(read_file(path)) : IniFile{};
    }

    const std::wstring stick_ = env(L"VEMOKEEP_E2E_STICK").empty() ? L"E:" : env(L"VEMOKEEP_E2E_STICK");
    const std::wstring target_ = env(L"VEMOKEEP_E2E_TARGET").empty() ? L"D:" : env(L"VEMOKEEP_E2E_TARGET");
    const std::wstring full_ = env(L"VEMOKEEP_E2E_FULL");
    std::wstring exe_;
    std::wstring stamp_;
    std::unique_ptr<Program> program_;
    std::vector<std::wstring> dialogs_;
};

wchar_t letter_of(const std::wstring& drive) {
    return drive.empty() ? L'?' : drive[0];
}

// A stick as people fill them: attributes, empty folders, umlauts, names beyond the ANSI code page, many files.
void fill_stick(const std::wstring& root) {
    write_file(root + L"\\readme.txt", "Hello stick\r\n");
    write_file(root + L"\\leer.txt", "");
    make_folder(root + L"\\Fotos");
    make_folder(root + L"\\Fotos\\Urlaub 2024");
    write_file(root + L"\\Fotos\\Urlaub 2024\\strand.jpg", random_bytes(300000, 7));
    make_folder(root + L"\\Leerer Ordner");
    make_folder(root + L"\\Leerer Ordner\\noch leerer");
    write_file(root + L"\\versteckt.txt", "hidden\r\n", FILE_ATTRIBUTE_HIDDEN);
    write_file(root + L"\\system.dat", "system\r\n", FILE_ATTRIBUTE_SYSTEM);
    write_file(root + L"\\beides.bin", random_bytes(999, 3), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    write_file(root + L"\\schreibgesch\u00fctzt.txt", "read-only\r\n", FILE_ATTRIBUTE_READONLY);
    make_folder(root + L"\\Geheim", FILE_ATTRIBUTE_HIDDEN);
    write_file(root + L"\\Geheim\\notiz.txt", "secret\r\n");
    make_folder(root + L"\\Gr\u00f6\u00dfe");
    write_file(root + L"\\Gr\u00f6\u00dfe\\\u00dcbersicht f\u00fcr J\u00f6rg \u00e4\u00f6\u00fc\u00df.txt",
               "umlauts\r\n");
    write_file(root + L"\\\u03a9\u03bc\u03ad\u03b3\u03b1.txt", "greek\r\n");
    make_folder(root + L"\\\u65e5\u672c");
    write_file(root + L"\\\u65e5\u672c\\\u30d5\u30a1\u30a4\u30eb.txt", "japanese\r\n");
    make_folder(root + L"\\Viele");
    for (int folder = 0; folder < 30; ++folder) {
        const std::wstring dir = root + L"\\Viele\\Ordner " + std::to_wstring(folder);
        make_folder(dir);
        for (int file = 0; file < 100; ++file)
            write_file(dir + L"\\Datei " + std::to_wstring(file) + L".txt",
                       std::to_string(folder) + "/" + std::to_string(file) + "\r\n");
    }
}

TEST_F(Stick, FirstStartInEnglishBacksUpTheWholeStick) {
    fill_stick(stick_);
    const Tree before = snapshot(stick_);
    HWND main = start();
    ASSERT_TRUE(main);

    // First start: English, drive C, the program's folders made and the top one hidden.
    expect_idle_view(main, kEnglish);
    const auto save = program_->menu_item(main, L"Sa&ve");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->shortcut, L"Ctrl+S");
    EXPECT_EQ(shown_entry(combo(main)).substr(0, 2), L"c:");
    const DWORD top = GetFileAttributesA((utf8(stick_) + "\\+Vemo").c_str());
    ASSERT_NE(top, INVALID_FILE_ATTRIBUTES) << "no +Vemo folder on the stick";
    EXPECT_TRUE(top & FILE_ATTRIBUTE_HIDDEN) << "+Vemo is not hidden";
    EXPECT_TRUE(top & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_THAT(names_in(on_stick(kProgramFolder)), ElementsAre(L"+Vemokeep_initialen.txt"));
    EXPECT_EQ(read_file(on_stick(std::wstring(kProgramFolder) + L"\\+Vemokeep_initialen.txt")), "\r\n");

    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    EXPECT_THAT(dialogs_, IsEmpty());
    expect_completion_view(main, kEnglish, true);
    const Tree copied = snapshot(stick_);
    const int drive_position = position_of_drive(combo(main), L'd');

    // The backup is the stick as it was during the copy, byte for byte, attributes and odd names included.
    ASSERT_EQ(today_stamp(), stamp_) << "the day changed during the run";
    EXPECT_THAT(names_in(target_), ElementsAre(L"+Vemokeep"));
    EXPECT_THAT(names_in(on_target(L"+Vemokeep")), ElementsAre(L"+Vemokeep_" + stamp_));
    EXPECT_THAT(backup_differences(copied, snapshot(backup_folder(target_))), IsEmpty());

    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();

    // The stick: as before, but for the program's own folder, which now also holds the settings.
    const Tree after = snapshot(stick_);
    EXPECT_THAT(differences(before, outside(after, L"+Vemo")), IsEmpty());
    EXPECT_THAT(names_in(on_stick(kProgramFolder)),
                testing::UnorderedElementsAre(L"+Vemokeep_initialen.txt", L"+Vemo.ini"));
    EXPECT_THAT(settings(),
                ElementsAre(std::pair{std::string("Hauptform"),
                                      std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}}));

    // The language is stored only by closing its window, so the next start finds none and speaks German.
    main = start();
    ASSERT_TRUE(main);
    expect_idle_view(main, kGerman);
    EXPECT_EQ(selection_of(combo(main)), drive_position);
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
}

TEST_F(Stick, FurtherRunsTheSameDayTakeTheNextNumber) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    const Tree copied = snapshot(stick_);

    const auto save = program_->menu_item(main, L"Sa&ve");
    ASSERT_TRUE(save);
    struct Trigger {
        const char* how;
        std::function<bool()> start;
    };
    const Trigger triggers[] = {
        {"the Save menu item",
         [&] {
             Program::choose(main, *save);
             return true;
         }},
        {"the accelerator's command",
         [&] {
             Program::choose(main, *save, true);
             return true;
         }},
        {"Ctrl+S typed on the keyboard", [&] { return press_ctrl(main, L's'); }},
    };
    int number = 0;
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.how);
        ++number;
        const std::wstring next = L"+Vemokeep_" + stamp_ + L"_" + std::to_wstring(number);
        ASSERT_TRUE(trigger.start()) << "could not give the command";
        const bool arrived = wait_until([&] { return exists(on_target(L"+Vemokeep\\" + next)); }, 30s);
        ASSERT_TRUE(arrived) << utf8(next) << " did not appear";
        // The view already shows completion: the run is over when the window answers again.
        ASSERT_TRUE(Program::settled(main, kCopyTimeout)) << "the run did not end";
        EXPECT_THAT(backup_differences(copied, snapshot(backup_folder(target_, L"_" + std::to_wstring(number)))),
                    IsEmpty());
        expect_completion_view(main, kEnglish, true);
    }
    EXPECT_EQ(names_in(on_target(L"+Vemokeep")).size(), 4u);

    const auto exit = program_->menu_item(main, L"E&xit");
    ASSERT_TRUE(exit);
    Program::choose(main, *exit);
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

TEST_F(Stick, InitialsSavedInTheirWindowNameTheBackup) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    const auto add = program_->menu_item(main, L"Add Initials");
    ASSERT_TRUE(add);
    Program::choose(main, *add);
    HWND window = program_->wait_window(L"+Initials", 10s);
    ASSERT_TRUE(window) << "no initials window";
    EXPECT_THAT(shown_texts(window), Contains(L"Initials (max. 4 Letters):"));
    HWND edit = control_of_class(window, L"Edit");
    HWND save = control_with_text(window, L"Sa&ve");
    HWND close = control_with_text(window, L"&Close");
    ASSERT_TRUE(edit && save && close);
    EXPECT_FALSE(IsWindowEnabled(save)) << "nothing typed yet, but Save is enabled";

    set_text(edit, L"ABCDEF");
    EXPECT_TRUE(wait_until([&] { return box_text(edit) == L"ABCD"; }, 5s)) << utf8(box_text(edit));
    set_text(edit, L"AB");
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(save) != FALSE; }, 5s)) << "typing did not enable Save";
    click(save);
    const std::wstring file = on_stick(std::wstring(kProgramFolder) + L"\\+Vemokeep_Initialen.txt");
    EXPECT_TRUE(wait_until([&] { return read_file(file) == "\"AB\"\r\n"; }, 5s)) << read_file(file);
    EXPECT_TRUE(wait_until([&] { return !IsWindowEnabled(save); }, 5s)) << "Save still enabled after saving";
    // The file made at the first start keeps its lower-case name.
    EXPECT_THAT(names_in(on_stick(kProgramFolder)), ElementsAre(L"+Vemokeep_initialen.txt"));
    click(close);
    EXPECT_TRUE(wait_until([&] { return !program_->window(L"+Initials", false); }, 5s)) << "the window stayed";

    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, true);
    EXPECT_THAT(names_in(on_target(L"+Vemokeep")), ElementsAre(L"+Vemokeep_" + stamp_ + L"_AB"));
    EXPECT_TRUE(exists(backup_folder(target_, L"_AB") + L"\\note.txt"));
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

TEST_F(Stick, GermanFlagSwitchesAtOnceAndTheNextStartKeepsLanguageAndDrive) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(choose_drive(combo(main), L'd'));
    const int drive_position = position_of_drive(combo(main), L'd');
    const auto change = program_->menu_item(main, L"Change Language");
    ASSERT_TRUE(change);
    Program::choose(main, *change);
    HWND window = program_->wait_window(L"+Languages", 10s);
    ASSERT_TRUE(window) << "no language window";
    HWND english = control_with_text(window, L"English");
    HWND german = control_with_text(window, L"German");
    ASSERT_TRUE(english && german);
    EXPECT_TRUE(checked(english));
    EXPECT_FALSE(checked(german));

    // The flag beside "German": the picture whose middle is level with that button's.
    RECT option{};
    GetWindowRect(german, &option);
    HWND flag = nullptr;
    long best = 0;
    for (HWND control : controls_of(window)) {
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP || class_of(control) != L"Static")
            continue;
        RECT picture{};
        GetWindowRect(control, &picture);
        const long distance = std::labs((picture.top + picture.bottom) - (option.top + option.bottom));
        if (!flag || distance < best)
            flag = control, best = distance;
    }
    ASSERT_TRUE(flag) << "no flag pictures in the language window";
    mouse_click(flag);

    EXPECT_TRUE(wait_until([&] { return text_of(window) == L"+Sprachen"; }, 5s)) << utf8(text_of(window));
    expect_idle_view(main, kGerman);
    EXPECT_TRUE(checked(control_with_text(window, L"Deutsch")));
    EXPECT_FALSE(checked(control_with_text(window, L"Englisch")));
    EXPECT_TRUE(program_->window(L"+Initialen", false)) << "the initials window did not switch";

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return !program_->window(L"+Sprachen", false); }, 5s)) << "the window stayed";
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
    const IniFile stored = settings();
    EXPECT_THAT(stored,
                Contains(std::pair{std::string("frmLanguages"), std::vector<std::string>{"Option2=-1", "Option1=0"}}));
    EXPECT_THAT(stored, Contains(std::pair{std::string("Hauptform"),
                                           std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}}));

    // The next start: German, with drive D chosen, and a backup that reports in German.
    main = start();
    ASSERT_TRUE(main);
    expect_idle_view(main, kGerman);
    EXPECT_EQ(selection_of(combo(main)), drive_position);
    EXPECT_EQ(shown_entry(combo(main)).substr(0, 2), L"d:");
    click(control_with_text(main, kGerman.command1));
    ASSERT_TRUE(wait_for_completion(main, kGerman));
    expect_completion_view(main, kGerman, true);
    EXPECT_TRUE(exists(backup_folder(target_) + L"\\note.txt"));
    click(control_with_text(main, kGerman.command3));
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

TEST_F(Stick, TheStickItselfAsTargetLeavesItsFilesAloneAndReportsTruthfully) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    make_folder(on_stick(L"Ordner"));
    write_file(on_stick(L"Ordner\\tief.bin"), random_bytes(5000, 11));
    HWND main = start();
    ASSERT_TRUE(main);
    const Tree before = snapshot(stick_); // with the program's folder as the first start made it
    ASSERT_TRUE(back_up(main, letter_of(stick_), kEnglish));

    const auto texts = shown_texts(main);
    const bool success = std::find(texts.begin(), texts.end(), kEnglish.success) != texts.end();
    const Tree backup = snapshot(backup_folder(stick_));
    note(std::string("the stick as target: the program reports ") + (success ? "success" : "failure") + "; " +
         std::to_string(backup.size()) + " entries in the backup folder, " +
         std::to_string(differences(before, backup, Folders::AnyAttributes, 1000).size()) +
         " differences to the stick");
    expect_completion_view(main, kEnglish, success);
    if (success) {
        EXPECT_THAT(backup_differences(before, outside(backup, L"+Vemokeep")), IsEmpty())
            << "success reported, but the copy is not whole";
    }
    EXPECT_THAT(differences(before, outside(snapshot(stick_), L"+Vemokeep")), IsEmpty());

    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
}

// Targets that cannot take the copy: the user is told so, and the stick keeps its files.
struct Unfit {
    const char* name;
    const wchar_t* drive_variable; // the wrapper maps this drive only where it can mount it
    void (*prepare)(const std::wstring& drive);
    bool keeps_content; // the target holds afterwards exactly what it held before
};

void PrintTo(const Unfit& unfit, std::ostream* out) {
    *out << unfit.name;
}

class UnfitTarget : public Stick, public ::testing::WithParamInterface<Unfit> {};

TEST_P(UnfitTarget, ReportsFailureAndLeavesTheStickAlone) {
    const Unfit& unfit = GetParam();
    const std::wstring drive = unfit.drive_variable ? env(unfit.drive_variable) : target_;
    if (drive.empty() || !exists(drive + L"\\"))
        GTEST_SKIP() << "no such drive mapped: " << utf8(unfit.drive_variable ? unfit.drive_variable : L"target");
    write_file(on_stick(L"note.txt"), "one file\r\n");
    write_file(on_stick(L"gross.bin"), random_bytes(3u << 20, 5));
    unfit.prepare(drive);
    const Tree target_before = snapshot(drive);
    const Tree before = snapshot(stick_);
    HWND main = start();
    ASSERT_TRUE(main);

    ASSERT_TRUE(back_up(main, letter_of(drive), kEnglish));
    expect_completion_view(main, kEnglish, false);
    if (unfit.keeps_content) {
        EXPECT_THAT(differences(target_before, snapshot(drive)), IsEmpty());
    }
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
    EXPECT_THAT(differences(before, outside(snapshot(stick_), L"+Vemo")), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    E2e, UnfitTarget,
    ::testing::Values(
        Unfit{"FileInTheWay", nullptr,
              [](const std::wstring& drive) { write_file(drive + L"\\+Vemokeep", "a file, not a folder\r\n"); }, true},
        Unfit{"ReadOnlyDrive", L"VEMOKEEP_E2E_READONLY", [](const std::wstring&) {}, true},
        Unfit{"DriveRunsFull", L"VEMOKEEP_E2E_FULL", [](const std::wstring&) {}, false}),
    [](const ::testing::TestParamInfo<Unfit>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vk::e2e
