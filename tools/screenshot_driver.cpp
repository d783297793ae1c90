// Walks the exe through every window in both languages on Wine's desktop and asks tools/screenshots to capture each.
//   screenshot_driver EXE CWD REQUEST_FOLDER
// For a capture it writes REQUEST_FOLDER\NAME.req holding the window's outer rectangle on the desktop
// ("left top width height") and waits until the script has removed it.
#include "core/path.h"
#include "tools/windriver/ui.h"
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace vk::e2e;

namespace {

constexpr Millis kTimeout = 60s;
constexpr Millis kSettle = 800ms; // long enough for Wine to repaint a window that was just shown or relabelled

// The alternatives of a caption or label: its texts in both languages.
using Texts = std::vector<std::wstring_view>;

struct Run {
    const ExeProcess& program;
    HWND main = nullptr;
    std::wstring requests;
};

[[noreturn]] void give_up(const std::wstring& what) {
    throw std::runtime_error(utf8(what));
}

// The visible window of the exe with one of the captions (the captions of its two languages).
HWND wait_for(const Run& run, const Texts& captions) {
    HWND found = nullptr;
    wait_until(
        [&] {
            for (std::wstring_view caption : captions)
                if ((found = run.program.window(caption)) != nullptr)
                    return true;
            return false;
        },
        kTimeout, 20ms);
    if (!found)
        give_up(L"no window " + std::wstring(captions.front()));
    return found;
}

// The first control of this class whose text starts with one of the prefixes.
HWND find_child(HWND parent, std::wstring_view window_class, const Texts& prefixes) {
    for (HWND control : controls_of(parent)) {
        if (_wcsicmp(class_of(control).c_str(), std::wstring(window_class).c_str()) != 0)
            continue;
        const std::wstring text = text_of(control);
        for (std::wstring_view prefix : prefixes)
            if (text.starts_with(prefix))
                return control;
    }
    return nullptr;
}

HWND child(HWND parent, std::wstring_view window_class, const Texts& prefixes) {
    if (HWND control = find_child(parent, window_class, prefixes))
        return control;
    give_up(L"no control " + std::wstring(prefixes.front()));
}

// The completion message, which gets its window when the view first shows it.
bool backup_ended(HWND main) {
    return shown(find_child(main, L"Static", {L"Der Sicherungsvorgang", L"Your Backup"}));
}

// Menus by position, which holds in both languages: File, Options, "?"; separators count.
void menu(const Run& run, int top, int item) {
    int menus = -1;
    int items = -1;
    for (const MenuItem& entry : run.program.menu(run.main)) {
        if (entry.level == 0) {
            ++menus;
            items = -1;
        } else if (entry.level == 1 && menus == top && ++items == item) {
            ExeProcess::choose(run.main, entry);
            return;
        }
    }
    give_up(L"no menu item " + std::to_wstring(top) + L"," + std::to_wstring(item));
}

void shoot(const Run& run, HWND window, const std::wstring& name) {
    std::this_thread::sleep_for(kSettle);
    RECT rect{};
    GetWindowRect(window, &rect);
    const std::wstring path = vk::path::join(run.requests, name + L".req");
    {
        std::ofstream file(path.c_str());
        file << rect.left << ' ' << rect.top << ' ' << rect.right - rect.left << ' ' << rect.bottom - rect.top << '\n';
        if (!file.flush())
            give_up(L"cannot write " + path);
    }
    if (!wait_until([&] { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; }, kTimeout))
        give_up(L"no capture came");
}

void close_window(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    wait_until([window] { return !IsWindow(window) || !IsWindowVisible(window); }, 2s, 20ms);
}

const Texts kLanguages{L"+Languages", L"+Sprachen"};
const Texts kInitials{L"+Initials", L"+Initialen"};
const Texts kBackups{L"+Keep backups", L"+Sicherungen behalten"};
const Texts kCheck{L"+Backups", L"+Sicherungen"};

// Opens a window from the menu, captures it and closes it again.
void shoot_from_menu(const Run& run, int top, int item, const Texts& captions, const std::wstring& name) {
    menu(run, top, item);
    HWND window = wait_for(run, captions);
    shoot(run, window, name);
    close_window(window);
}

// The windows that have texts of both languages, each shown alone and closed again.
void shoot_windows(const Run& run, const std::wstring& language) {
    shoot_from_menu(run, 1, 2, kLanguages, L"languages-" + language);
    shoot_from_menu(run, 1, 0, kInitials, L"initials-" + language);
    shoot_from_menu(run, 2, 0, {L"+Disclaimer"}, L"disclaimer-" + language);
    shoot_from_menu(run, 1, 3, kBackups, L"backups-" + language);
}

// The Backups window on D:'s backups with the newest one checked; the drive list is put back as it was.
void shoot_check(const Run& run, const std::wstring& language) {
    HWND drives = control_of_class(run.main, L"ComboBox");
    const std::wstring before = shown_entry(drives);
    if (!choose_drive(drives, L'd'))
        give_up(L"no drive d: in the drive list");
    menu(run, 0, 1);
    HWND window = wait_for(run, kCheck);
    click(child(window, L"Button", {L"Check", L"Pr\u00fcfen"}));
    if (!wait_until([window] { return shown(find_child(window, L"Static", {L"Intact", L"Unversehrt"})); }, kTimeout))
        give_up(L"the check did not end");
    shoot(run, window, L"check-" + language);
    close_window(window);
    if (!before.empty() && !choose_drive(drives, before[0]))
        give_up(L"the drive list could not be put back");
}

// Picks the option of the other language in the language window, then closes it, which stores the choice.
void choose_language(const Run& run, std::wstring_view english_caption, std::wstring_view german_caption) {
    menu(run, 1, 2);
    HWND languages = wait_for(run, kLanguages);
    click(child(languages, L"Button", {english_caption, german_caption}));
    std::this_thread::sleep_for(kSettle);
    close_window(languages);
}

void walk(Run& run) {
    // The stick's settings start it in English.
    run.main = wait_for(run, {L" +Vemokeep v1.0"});
    shoot(run, run.main, L"main-idle-en");
    shoot_windows(run, L"en");
    shoot_check(run, L"en");
    shoot_from_menu(run, 2, 2, {L"+Vemokeep"}, L"about");

    choose_language(run, L"German", L"Deutsch");
    shoot_from_menu(run, 1, 2, kLanguages, L"languages-de");
    shoot(run, run.main, L"main-idle-de");
    shoot_from_menu(run, 1, 0, kInitials, L"initials-de");
    shoot_from_menu(run, 2, 0, {L"+Disclaimer"}, L"disclaimer-de");
    shoot_from_menu(run, 1, 3, kBackups, L"backups-de");
    shoot_check(run, L"de");

    // A backup onto D: for the completion view, then the language changed there.
    if (!choose_drive(control_of_class(run.main, L"ComboBox"), L'd'))
        give_up(L"no drive d: in the drive list");
    click(child(run.main, L"Button", {L"Sicherung starten!", L"Start Backup"}));
    if (!wait_until([&run] { return backup_ended(run.main); }, 10 * kTimeout))
        give_up(L"the backup did not end");
    shoot(run, run.main, L"main-done-de");
    choose_language(run, L"English", L"Englisch");
    shoot(run, run.main, L"main-done-en");

    close_window(run.main);
    if (!run.program.wait_exit(15s))
        give_up(L"the exe did not end");
}

// Three earlier backups onto D:, each by a run of its own, so the walk's backup sends the oldest of them to the
// Recycle Bin (the stick keeps the last 3) and the completion view tells of it. The settings file is put back,
// so the walk starts as the stick was made.
void earlier_backups(const wchar_t* exe, const wchar_t* cwd) {
    const std::wstring settings = std::wstring(cwd) + L"+Vemo\\+Vemokeep\\+Vemo.ini";
    std::string saved;
    {
        std::ifstream in(settings.c_str(), std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (int n = 0; n < 3; ++n) {
        const ExeProcess program(exe, cwd);
        const Run run{program, nullptr, L""};
        HWND main = wait_for(run, {L" +Vemokeep v1.0"});
        if (!choose_drive(control_of_class(main, L"ComboBox"), L'd'))
            give_up(L"no drive d: in the drive list");
        click(child(main, L"Button", {L"Sicherung starten!", L"Start Backup"}));
        if (!wait_until([main] { return backup_ended(main); }, 10 * kTimeout))
            give_up(L"an earlier backup did not end");
        close_window(main);
        if (!program.wait_exit(15s))
            give_up(L"the exe did not end");
    }
    std::ofstream(settings.c_str(), std::ios::binary) << saved;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screenshot_driver EXE CWD REQUEST_FOLDER\n");
        return 2;
    }
    try {
        earlier_backups(argv[1], argv[2]);
        const ExeProcess program(argv[1], argv[2]);
        Run run{program, nullptr, argv[3]};
        walk(run);
        return 0;
    } catch (const std::exception& e) {
        // The program ends with the ExeProcess that started it.
        std::fprintf(stderr, "screenshot_driver: %s\n", e.what());
        return 1;
    }
}
