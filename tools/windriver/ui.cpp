// Finding and driving the program's windows from another process.
#include "tools/windriver/ui.h"
#include "core/text.h"
#include "core/utf8.h"
#include "platform/win32/handles.h"
#include "tools/windriver/menu_probe.h"
#include <shlobj.h>
#include <stdexcept>
#include <thread>

namespace vk::e2e {
namespace {

// Short messages to a window of the program: a hung program must not hang the suite as well.
constexpr UINT kSendTimeoutMs = 10000;

LRESULT send(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, msg, wp, lp, SMTO_NORMAL | SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        return 0;
    return static_cast<LRESULT>(result);
}

// Callbacks are stdcall on 32-bit Windows, which a lambda cannot be.
BOOL CALLBACK collect_window(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> top_windows() {
    std::vector<HWND> found;
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring module_folder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// A message-only window that keeps the text of the WM_COPYDATA sent to it.
class Mailbox {
  public:
    Mailbox() {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = kClass;
        RegisterClassExW(&window_class); // a second mailbox finds the class registered
        hwnd_ =
            CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!hwnd_)
            throw std::runtime_error("cannot make a window for the menu probe's answer");
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&text_));
    }
    ~Mailbox() { DestroyWindow(hwnd_); }
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;
    HWND hwnd() const { return hwnd_; }
    const std::wstring& text() const { return text_; }

  private:
    static constexpr const wchar_t* kClass = L"VkE2EMailbox";
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
            auto* text = reinterpret_cast<std::wstring*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            if (text && data->dwData == kMenuProbeData && data->cbData >= sizeof(wchar_t))
                text->assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t) - 1);
            return TRUE;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    HWND hwnd_ = nullptr;
    std::wstring text_;
};

std::vector<MenuItem> parse_menu(const std::wstring& text) {
    std::vector<MenuItem> items;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(L'\n', at);
        const std::wstring line = text.substr(at, end - at);
        at = end == std::wstring::npos ? text.size() : end + 1;
        std::vector<std::wstring> fields;
        for (std::size_t from = 0;;) {
            const std::size_t sep = line.find(kMenuFieldSeparator, from);
            fields.push_back(line.substr(from, sep - from));
            if (sep == std::wstring::npos || fields.size() == 5)
                break;
            from = sep + 1;
        }
        if (fields.size() < 5)
            continue;
        MenuItem item;
        item.level = std::stoi(fields[0]);
        item.id = static_cast<UINT>(std::stoul(fields[1]));
        item.enabled = (std::stoul(fields[2]) & MFS_GRAYED) == 0;
        item.separator = (std::stoul(fields[3]) & MFT_SEPARATOR) != 0;
        const std::size_t tab = fields[4].find(L'\t');
        item.text = fields[4].substr(0, tab);
        if (tab != std::wstring::npos)
            item.shortcut = fields[4].substr(tab + 1);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::string utf8(std::wstring_view text) {
    return vk::utf8::from_utf16(std::u16string(text.begin(), text.end()));
}

std::wstring wide(std::string_view text) {
    const std::u16string units = vk::utf8::to_utf16(text);
    return std::wstring(units.begin(), units.end());
}

bool wait_until(const std::function<bool()>& done, Millis timeout, Millis step) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(step);
    }
    return true;
}

std::wstring text_of(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring box_text(HWND edit) {
    wchar_t text[256] = {};
    send(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

bool shown(HWND window) {
    return window && IsWindowVisible(window);
}

std::vector<HWND> controls_of(HWND top) {
    std::vector<HWND> found;
    EnumChildWindows(top, collect_window, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND control_with_text(HWND top, std::wstring_view text) {
    for (HWND control : controls_of(top))
        if (text_of(control) == text)
            return control;
    return nullptr;
}

HWND control_of_class(HWND top, std::wstring_view window_class) {
    for (HWND control : controls_of(top))
        if (_wcsicmp(class_of(control).c_str(), std::wstring(window_class).c_str()) == 0)
            return control;
    return nullptr;
}

std::vector<std::wstring> shown_texts(HWND top) {
    std::vector<std::wstring> texts;
    for (HWND control : controls_of(top))
        if (shown(control) && _wcsicmp(class_of(control).c_str(), L"ComboBox") != 0)
            if (std::wstring text = text_of(control); !text.empty())
                texts.push_back(std::move(text));
    return texts;
}

void click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

void mouse_click(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(control, WM_LBUTTONUP, 0, middle);
}

bool checked(HWND radio) {
    return send(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_text(HWND edit, std::wstring_view text) {
    const std::wstring copy(text);
    send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

std::vector<std::wstring> entries_of(HWND combo) {
    std::vector<std::wstring> entries;
    const auto count = send(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring entry(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const auto got = send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        entries.push_back(std::move(entry));
    }
    return entries;
}

int selection_of(HWND combo) {
    return static_cast<int>(send(combo, CB_GETCURSEL, 0, 0));
}

std::wstring shown_entry(HWND combo) {
    const int selection = selection_of(combo);
    const auto entries = entries_of(combo);
    return selection >= 0 && static_cast<std::size_t>(selection) < entries.size() ? entries[selection] : L"";
}

int position_of_drive(HWND combo, wchar_t letter) {
    const std::wstring entry{text::ascii_lower(letter), L':'};
    const auto entries = entries_of(combo);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == entry || entries[i].rfind(entry + L" ", 0) == 0)
            return static_cast<int>(i);
    return -1;
}

bool choose_drive(HWND combo, wchar_t letter) {
    const int position = position_of_drive(combo, letter);
    if (position < 0)
        return false;
    send(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // What the list itself tells its parent when the user picks an entry.
    send(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return selection_of(combo) == position;
}

bool answer_folder_picker(HWND picker, const std::wstring& folder) {
    HWND box = control_of_class(picker, L"Edit");
    HWND ok = GetDlgItem(picker, IDOK);
    if (!box || !ok)
        return false;
    // Wine's picker returns the folder selected in its tree, whatever the box holds: the tree is set to the folder
    // first, through the picker's own message. Its path is a pointer, which no message carries across processes:
    // it is written into the picker's. Then the path typed, which Windows' picker returns.
    DWORD pid = 0;
    GetWindowThreadProcessId(picker, &pid);
    const platform::win32::KernelHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid));
    const SIZE_T bytes = (folder.size() + 1) * sizeof(wchar_t);
    void* remote =
        process ? VirtualAllocEx(process.get(), nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) : nullptr;
    if (remote) {
        if (WriteProcessMemory(process.get(), remote, folder.c_str(), bytes, nullptr))
            send(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote));
        VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    }
    set_text(box, folder);
    click(ok);
    return true;
}

bool press_ctrl(HWND window, wchar_t key) {
    SetForegroundWindow(window);
    if (!wait_until([window] { return GetForegroundWindow() == window; }, 3s))
        return false;
    const WORD vk = static_cast<WORD>(text::ascii_upper(key));
    INPUT keys[4] = {};
    for (INPUT& input : keys)
        input.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = vk;
    keys[2].ki.wVk = vk;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(4, keys, sizeof(INPUT)) == 4;
}

ExeProcess::ExeProcess(const std::wstring& exe, const std::wstring& working_dir) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, working_dir.c_str(), &startup,
                        &process_))
        throw std::runtime_error("cannot start " + utf8(exe) + " (error " + std::to_string(GetLastError()) + ")");
}

ExeProcess::~ExeProcess() {
    kill();
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND ExeProcess::window(std::wstring_view caption, bool shown_only) const {
    for (HWND window : top_windows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == process_.dwProcessId && (!shown_only || shown(window)) && text_of(window) == caption)
            return window;
    }
    return nullptr;
}

HWND ExeProcess::wait_window(std::wstring_view caption, Millis timeout) const {
    HWND found = nullptr;
    wait_until([&] { return (found = window(caption)) != nullptr || !running(); }, timeout);
    return found;
}

std::vector<HWND> ExeProcess::dialogs() const {
    std::vector<HWND> found;
    for (HWND window : top_windows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == process_.dwProcessId && shown(window) && class_of(window) == L"#32770")
            found.push_back(window);
    }
    return found;
}

std::vector<std::wstring> ExeProcess::dismiss_dialogs() const {
    std::vector<std::wstring> texts;
    for (HWND dialog : dialogs()) {
        std::wstring text = text_of(dialog);
        HWND button = nullptr;
        for (HWND control : controls_of(dialog)) {
            if (_wcsicmp(class_of(control).c_str(), L"Button") == 0 && !button)
                button = control;
            else if (std::wstring line = text_of(control); !line.empty())
                text += L" | " + line;
        }
        texts.push_back(text);
        if (button)
            click(button);
        else
            PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
    return texts;
}

std::vector<MenuItem> ExeProcess::menu(HWND window) const {
    const std::wstring dll = module_folder() + kMenuProbeDll;
    const platform::win32::ModuleHandle probe(LoadLibraryW(dll.c_str()));
    if (!probe)
        throw std::runtime_error("cannot load " + utf8(dll));
    // Through the generic function type, which every function pointer converts to and back.
    const auto hook =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(GetProcAddress(probe.get(), kMenuProbeExport)));
    const platform::win32::HookHandle installed( // unhooked before the probe goes, as declared after it
        hook ? SetWindowsHookExW(WH_CALLWNDPROC, hook, probe.get(), GetWindowThreadProcessId(window, nullptr))
             : nullptr);
    if (!installed)
        throw std::runtime_error("cannot hook the program to read its menu");
    const Mailbox mailbox;
    send(window, RegisterWindowMessageW(kMenuProbeMessage), reinterpret_cast<WPARAM>(mailbox.hwnd()), 0);
    return parse_menu(mailbox.text());
}

std::optional<MenuItem> ExeProcess::menu_item(HWND window, std::wstring_view text) const {
    for (MenuItem& item : menu(window))
        if (item.text == text)
            return std::move(item);
    return std::nullopt;
}

void ExeProcess::choose(HWND window, const MenuItem& item, bool accelerator) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(item.id, accelerator ? 1 : 0), 0);
}

bool ExeProcess::settled(HWND window, Millis timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()), &result) != 0;
}

bool ExeProcess::running() const {
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ExeProcess::wait_exit(Millis timeout) const {
    return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

DWORD ExeProcess::exit_code() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

void ExeProcess::kill() const {
    if (running()) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 10000);
    }
}

} // namespace vk::e2e
