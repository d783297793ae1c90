// Walks the exe through every window in both languages on Wine's desktop and asks tools/screenshots to capture each.
//   screenshot_driver EXE CWD REQUEST_FOLDER
// For a capture it writes REQUEST_FOLDER\NAME.req holding the window's outer rectangle on the desktop
// ("left top width height") and waits until the script has removed it.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 60000;
constexpr DWORD kSettleMs = 800;  // long enough for Wine to repaint a window that was just shown or relabelled

struct Run {
    PROCESS_INFORMATION process{};
    std::string requests;
};

[[noreturn]] void give_up(const Run& run, const char* what) {
    std::fprintf(stderr, "screenshot_driver: %s\n", what);
    if (run.process.hProcess)
        TerminateProcess(run.process.hProcess, 1);
    ExitProcess(1);
}

std::string text_of(HWND hwnd) {
    char buffer[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    return buffer;
}

struct TopQuery {
    DWORD pid;
    std::vector<std::string> captions;
    HWND found = nullptr;
};

BOOL CALLBACK match_top(HWND hwnd, LPARAM data) {
    auto* query = reinterpret_cast<TopQuery*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != query->pid || !IsWindowVisible(hwnd))
        return TRUE;
    char caption[256] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    for (const std::string& wanted : query->captions)
        if (wanted == caption) {
            query->found = hwnd;
            return FALSE;
        }
    return TRUE;
}

// The visible window of the exe with one of the captions (the captions of its two languages).
HWND wait_for(const Run& run, std::vector<std::string> captions) {
    TopQuery query{run.process.dwProcessId, std::move(captions)};
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 20) {
        EnumWindows(match_top, reinterpret_cast<LPARAM>(&query));
        if (query.found)
            return query.found;
        Sleep(20);
    }
    give_up(run, ("no window " + query.captions.front()).c_str());
}

struct ChildQuery {
    const char* window_class;
    std::vector<std::string> prefixes;
    HWND found = nullptr;
};

BOOL CALLBACK match_child(HWND hwnd, LPARAM data) {
    auto* query = reinterpret_cast<ChildQuery*>(data);
    char window_class[64] = {};
    GetClassNameA(hwnd, window_class, sizeof window_class);
    if (lstrcmpiA(window_class, query->window_class) != 0)
        return TRUE;
    const std::string text = text_of(hwnd);
    for (const std::string& prefix : query->prefixes)
        if (text.rfind(prefix, 0) == 0) {
            query->found = hwnd;
            return FALSE;
        }
    return TRUE;
}

HWND child(const Run& run, HWND parent, const char* window_class, std::vector<std::string> prefixes) {
    ChildQuery query{window_class, std::move(prefixes)};
    EnumChildWindows(parent, match_child, reinterpret_cast<LPARAM>(&query));
    if (!query.found)
        give_up(run, ("no control " + query.prefixes.front()).c_str());
    return query.found;
}

BOOL CALLBACK highest_id(HWND hwnd, LPARAM data) {
    auto* highest = reinterpret_cast<int*>(data);
    *highest = std::max(*highest, GetDlgCtrlID(hwnd));
    return TRUE;
}

// Menus by position, which holds in both languages: File, Options, "?". Wine keeps a menu inside its
// process, so when the menu cannot be read from here the command is reckoned the way the front end
// numbers it: menu items follow the controls, one id each, in the order of the main window's menu table.
void menu(HWND main, int top, int item) {
    UINT id = GetMenuItemID(GetSubMenu(GetMenu(main), top), item);
    if (id == static_cast<UINT>(-1)) {
        int last_control = 0;
        EnumChildWindows(main, highest_id, reinterpret_cast<LPARAM>(&last_control));
        const int first_of_menu[] = {0, 4, 8};  // mnuDatei, mnuOptionen, mnuQuestions
        id = static_cast<UINT>(last_control + 1 + first_of_menu[top] + 1 + item);
    }
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void shoot(const Run& run, HWND window, const char* name) {
    Sleep(kSettleMs);
    RECT rect{};
    GetWindowRect(window, &rect);
    const std::string path = run.requests + "\\" + name + ".req";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        give_up(run, ("cannot write " + path).c_str());
    std::fprintf(file, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    std::fclose(file);
    for (DWORD waited = 0; GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 50) {
        if (waited > kTimeoutMs)
            give_up(run, "no capture came");
        Sleep(50);
    }
}

void close_window(HWND window) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && IsWindow(window) && IsWindowVisible(window); ++i)
        Sleep(20);
}

const std::vector<std::string> kLanguages{"+Languages", "+Sprachen"};
const std::vector<std::string> kInitials{"+Initials", "+Initialen"};

// The windows that have texts of both languages, each shown alone and closed again.
void shoot_windows(const Run& run, HWND main, const char* language) {
    const std::string suffix = std::string("-") + language;
    menu(main, 1, 2);
    HWND languages = wait_for(run, kLanguages);
    shoot(run, languages, ("languages" + suffix).c_str());
    close_window(languages);

    menu(main, 1, 0);
    HWND initials = wait_for(run, kInitials);
    shoot(run, initials, ("initials" + suffix).c_str());
    close_window(initials);

    menu(main, 2, 0);
    HWND disclaimer = wait_for(run, {"+Disclaimer"});
    shoot(run, disclaimer, ("disclaimer" + suffix).c_str());
    close_window(disclaimer);
}

// Picks the option of the other language in the language window, then closes it, which stores the choice.
void choose(const Run& run, HWND main, const char* english_caption, const char* german_caption) {
    menu(main, 1, 2);
    HWND languages = wait_for(run, kLanguages);
    PostMessageA(child(run, languages, "Button", {english_caption, german_caption}), BM_CLICK, 0, 0);
    Sleep(kSettleMs);
    close_window(languages);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screenshot_driver EXE CWD REQUEST_FOLDER\n");
        return 2;
    }
    Run run;
    run.requests = argv[3];
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, argv[2], &startup, &run.process))
        give_up(run, "cannot start the exe");

    // The stick's settings start it in English.
    HWND main = wait_for(run, {" +Vemokeep v1.0"});
    shoot(run, main, "main-idle-en");
    shoot_windows(run, main, "en");
    menu(main, 2, 2);
    HWND about = wait_for(run, {"+Vemokeep"});
    shoot(run, about, "about");
    close_window(about);

    choose(run, main, "German", "Deutsch");
    menu(main, 1, 2);
    HWND languages = wait_for(run, kLanguages);
    shoot(run, languages, "languages-de");
    close_window(languages);
    shoot(run, main, "main-idle-de");
    menu(main, 1, 0);
    HWND initials = wait_for(run, kInitials);
    shoot(run, initials, "initials-de");
    close_window(initials);
    menu(main, 2, 0);
    HWND disclaimer = wait_for(run, {"+Disclaimer"});
    shoot(run, disclaimer, "disclaimer-de");
    close_window(disclaimer);

    // A backup onto D: for the completion view, then the language changed there.
    HWND list = child(run, main, "ComboBox", {""});
    const LRESULT entry = SendMessageA(list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("d:"));
    if (entry != CB_ERR) {
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    HWND done = child(run, main, "Static", {"Der Sicherungsvorgang", "Your Backup"});
    PostMessageA(child(run, main, "Button", {"Sicherung starten!", "Start Backup"}), BM_CLICK, 0, 0);
    for (DWORD waited = 0; !IsWindowVisible(done); waited += 50) {
        if (waited > 10 * kTimeoutMs)
            give_up(run, "the backup did not end");
        Sleep(50);
    }
    shoot(run, main, "main-done-de");
    choose(run, main, "English", "Englisch");
    shoot(run, main, "main-done-en");

    close_window(main);
    if (WaitForSingleObject(run.process.hProcess, 15000) != WAIT_OBJECT_0)
        give_up(run, "the exe did not end");
    return 0;
}
