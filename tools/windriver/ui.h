// The program under test seen from outside: its process and windows, found by text, driven with window messages.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace vk::e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view utf8);

// Polls `done` until it holds or `timeout` has passed; the answer of the last poll.
bool wait_until(const std::function<bool()>& done, Millis timeout, Millis step = 50ms);

// Captions and labels, read without asking the window, so a program busy copying still answers.
std::wstring text_of(HWND window);
// What a text box holds: only the box itself knows, so it is asked.
std::wstring box_text(HWND edit);
std::wstring class_of(HWND window);
// Visible as the user sees it: the window and every parent shown.
bool shown(HWND window);

// Every control below `top`, at any depth, in creation order.
std::vector<HWND> controls_of(HWND top);
// The first control below `top` with exactly this text; null when there is none.
HWND control_with_text(HWND top, std::wstring_view text);
HWND control_of_class(HWND top, std::wstring_view window_class);
// The texts of the controls that the user can see, labels and buttons alike.
std::vector<std::wstring> shown_texts(HWND top);

// Posted, as a click must not wait for what it starts (a backup copies the whole stick).
void click(HWND button);
// The mouse pressed and released on a control, for those that react to clicks without being buttons.
void mouse_click(HWND control);
bool checked(HWND radio);
// Types a text as one paste: WM_SETTEXT, which sends the box's change notice to its parent.
void set_text(HWND edit, std::wstring_view text);

// The drive list: its entries, the one shown, and a choice made as the user makes it.
std::vector<std::wstring> entries_of(HWND combo);
int selection_of(HWND combo);
// The entry shown in the list's box ("" for none): a drop-down list's window text is not readable from outside.
std::wstring shown_entry(HWND combo);
// The position of the entry for this drive letter ("d:" or "d: [LABEL]"); -1 when it is not listed.
int position_of_drive(HWND combo, wchar_t letter);
bool choose_drive(HWND combo, wchar_t letter);

// The system's folder picker answered as a user does: the folder (which exists) typed into its box, then OK; the
// folder is selected in its tree as well. False when the picker has no box or no OK button.
bool answer_folder_picker(HWND picker, const std::wstring& folder);

// Ctrl+key through the system's keyboard input, to whichever window has the focus.
bool press_ctrl(HWND window, wchar_t key);

struct MenuItem {
    int level = 0; // 0 for the menu bar, 1 for its menus
    UINT id = 0;
    bool enabled = true;
    bool separator = false;
    std::wstring text;     // as shown, with its "&"
    std::wstring shortcut; // the part after a tab
};

class ExeProcess {
  public:
    // Starts `exe` with `working_dir` as its working folder; throws std::runtime_error when it cannot.
    ExeProcess(const std::wstring& exe, const std::wstring& working_dir);
    ~ExeProcess();
    ExeProcess(const ExeProcess&) = delete;
    ExeProcess& operator=(const ExeProcess&) = delete;

    // A top-level window of this process with this caption (shown only, unless told); null when there is none.
    HWND window(std::wstring_view caption, bool shown_only = true) const;
    HWND wait_window(std::wstring_view caption, Millis timeout = 30s) const;
    // The dialogs of the process that show (#32770: message boxes, the system's pickers).
    std::vector<HWND> dialogs() const;
    // Message boxes of the process: closed with their first button, their texts returned.
    std::vector<std::wstring> dismiss_dialogs() const;

    // The menu bar of a window of this process, read from inside it.
    std::vector<MenuItem> menu(HWND window) const;
    std::optional<MenuItem> menu_item(HWND window, std::wstring_view text) const;
    // A menu command as the menu (code 0) or the accelerator table (code 1) delivers it.
    static void choose(HWND window, const MenuItem& item, bool accelerator = false);

    // True once the window's thread takes messages again, that is when what a click started has returned.
    static bool settled(HWND window, Millis timeout);

    bool running() const;
    bool wait_exit(Millis timeout) const;
    DWORD exit_code() const;
    void kill() const;

  private:
    PROCESS_INFORMATION process_{};
};

} // namespace vk::e2e
