// Starts a program under test and times it from outside: until its window shows, or through a backup run.
//   probe start  EXE CWD [CAPTION]   start-up to the visible window, then closes it
//   probe backup EXE CWD DRIVE       picks DRIVE in the drive list, clicks Start Backup, waits for the message
//   probe check EXE CWD DRIVE        picks DRIVE, opens the Backups window, checks the newest backup to its result
//   probe restore EXE CWD DRIVE INTO picks DRIVE, opens the Backups window, restores the newest backup into the empty
//                                    folder INTO through the folder picker, until the result says it is checked
//   probe changes EXE CWD DRIVE      picks DRIVE, opens the Backups window, lists the newest backup's changes
//   probe read FOLDER                reads every file below FOLDER once, the yardstick of a check
//   probe list FOLDER...             lists every entry below each FOLDER once
//   probe floor STICK EARLIER NEW    the least a linked repeat does: reads every file below STICK and EARLIER once,
//                                    links each of EARLIER's into the fresh folder NEW as laid out there, lists NEW
// Prints key=value lines; the exit code is not 0 when a step timed out.
#include "platform/win32/handles.h"
#include "tools/windriver/ui.h"
#include <cstdio>
#include <cwchar>
#include <psapi.h>
#include <stdexcept>
#include <vector>

using namespace vk::e2e;

namespace {

constexpr const wchar_t* kMainCaption = L" +Vemokeep v1.0";
constexpr Millis kTimeout = 120s;
// Polled this often, as the figures are in milliseconds.
constexpr Millis kPoll = 1ms;
constexpr Millis kBackupPoll = 10ms;

class Stopwatch {
  public:
    Stopwatch() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    double ms() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
    }

  private:
    LARGE_INTEGER frequency_, start_;
};

HWND wait_for_window(const ExeProcess& program, std::wstring_view caption) {
    HWND found = nullptr;
    wait_until([&] { return (found = program.window(caption)) != nullptr || !program.running(); }, kTimeout, kPoll);
    return found;
}

// The first control of this class whose text starts with the prefix.
HWND child(HWND parent, std::wstring_view window_class, std::wstring_view prefix) {
    for (HWND control : controls_of(parent))
        if (_wcsicmp(class_of(control).c_str(), std::wstring(window_class).c_str()) == 0 &&
            text_of(control).starts_with(prefix))
            return control;
    return nullptr;
}

// Of the process that owns the window, which the probe started.
unsigned long peak_kb(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const vk::platform::win32::KernelHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process)
        return 0;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool got = GetProcessMemoryInfo(process.get(), &memory, sizeof memory);
    return got ? static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024) : 0;
}

// Closes the window the way a user does and waits; a program that hangs is ended, as it was ours to start.
void finish(const ExeProcess& program, HWND window) {
    const Stopwatch clock;
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (!program.wait_exit(15s)) {
        std::printf("hung=1\n");
        program.kill();
    } else {
        std::printf("close_ms=%.1f\n", clock.ms());
    }
}

int start(const ExeProcess& program, const Stopwatch& clock, std::wstring_view caption) {
    HWND window = wait_for_window(program, caption);
    const double shown_ms = clock.ms();
    if (window)
        std::printf("startup_ms=%.1f\npeak_kb=%lu\n", shown_ms, peak_kb(window));
    else
        std::printf("error=no window \"%s\"\n", utf8(caption).c_str());
    finish(program, window);
    return window ? 0 : 1;
}

int backup(const ExeProcess& program, wchar_t drive) {
    HWND window = wait_for_window(program, kMainCaption);
    HWND list = window ? control_of_class(window, L"ComboBox") : nullptr;
    // The stick's settings decide the language; either will do.
    HWND start_button = window ? child(window, L"Button", L"Start Backup") : nullptr;
    if (window && !start_button)
        start_button = child(window, L"Button", L"Sicherung starten!");
    if (!list || !start_button) {
        std::printf("error=main window incomplete (window %p, list %p, button %p)\n", static_cast<void*>(window),
                    static_cast<void*>(list), static_cast<void*>(start_button));
        finish(program, window);
        return 1;
    }
    if (!choose_drive(list, drive)) {
        std::printf("error=no drive %c: in the list\n", static_cast<char>(drive));
        finish(program, window);
        return 1;
    }

    const Stopwatch clock;
    click(start_button);
    // The completion view hides the start button and shows the message, which gets its window only then. Looked
    // for every 10 ms, a fifth of a percent of the shortest backup here: looking takes the system's time, and
    // the direct copy that the backup is set against has nobody looking.
    HWND message = nullptr;
    const auto completion_message = [&] {
        message = child(window, L"Static", L"Your Backup was successful.");
        if (!message)
            message = child(window, L"Static", L"Der Sicherungsvorgang war erfolgreich.");
        return shown(message);
    };
    const bool done =
        wait_until([&] { return !shown(start_button) || !program.running(); }, 20 * kTimeout, kBackupPoll) &&
        wait_until([&] { return completion_message() || !program.running(); }, 5s, kPoll) && shown(message);
    if (done)
        std::printf("copy_ms=%.1f\npeak_kb=%lu\n", clock.ms(), peak_kb(window));
    else
        std::printf("error=no completion message\n");
    finish(program, window);
    return done ? 0 : 1;
}

// The main window with DRIVE chosen, and the Backups window opened from its menu; null, said why, when either is not
// there.
struct Windows {
    HWND main = nullptr, backups = nullptr;
};
Windows backups_window(const ExeProcess& program, wchar_t drive) {
    Windows windows;
    windows.main = wait_for_window(program, kMainCaption);
    HWND list = windows.main ? control_of_class(windows.main, L"ComboBox") : nullptr;
    if (!list || !choose_drive(list, drive)) {
        std::printf("error=no drive %c: in the list\n", static_cast<char>(drive));
        return windows;
    }
    // The stick's settings decide the language; either will do.
    auto item = program.menu_item(windows.main, L"&Backups \u2026");
    if (!item)
        item = program.menu_item(windows.main, L"&Sicherungen \u2026");
    if (!item) {
        std::printf("error=no menu item for the Backups window\n");
        return windows;
    }
    ExeProcess::choose(windows.main, *item);
    windows.backups = program.wait_window(L"+Backups", 10s);
    if (!windows.backups)
        windows.backups = program.wait_window(L"+Sicherungen", 1s);
    if (!windows.backups)
        std::printf("error=no Backups window\n");
    return windows;
}

// A button of the Backups window by its text in either language.
HWND button_of(HWND window, std::wstring_view english, std::wstring_view german) {
    HWND button = window ? child(window, L"Button", english) : nullptr;
    return button || !window ? button : child(window, L"Button", german);
}

// Closes the Backups window, then the program.
int finish_with(const ExeProcess& program, const Windows& windows, bool done) {
    if (windows.backups)
        PostMessageW(windows.backups, WM_CLOSE, 0, 0);
    finish(program, windows.main);
    return done ? 0 : 1;
}

int check(const ExeProcess& program, wchar_t drive) {
    const Windows windows = backups_window(program, drive);
    HWND button = button_of(windows.backups, L"Check", L"Pr\u00fcfen");
    if (!button) {
        std::printf("error=no check button\n");
        return finish_with(program, windows, false);
    }
    const Stopwatch clock;
    click(button);
    HWND result = nullptr;
    const bool done = wait_until(
        [&] {
            result = child(windows.backups, L"Static", L"Intact:");
            if (!result)
                result = child(windows.backups, L"Static", L"Unversehrt:");
            return shown(result) || !program.running();
        },
        20 * kTimeout, kBackupPoll);
    if (done && shown(result))
        std::printf("check_ms=%.1f\n", clock.ms());
    else
        std::printf("error=no intact result\n");
    return finish_with(program, windows, done && shown(result));
}

// Timed from the picker's OK to the result line: the shell's copy, the files made writable, and the check of what
// arrived against the manifest.
int restore(const ExeProcess& program, wchar_t drive, const std::wstring& into) {
    const Windows windows = backups_window(program, drive);
    HWND button = button_of(windows.backups, L"Restore \u2026", L"Zur\u00fcckholen \u2026");
    if (!button) {
        std::printf("error=no restore button\n");
        return finish_with(program, windows, false);
    }
    click(button);
    HWND picker = nullptr;
    wait_until(
        [&] {
            const auto dialogs = program.dialogs();
            picker = dialogs.empty() ? nullptr : dialogs.front();
            return picker || !program.running();
        },
        10s, kPoll);
    if (!picker || !answer_folder_picker(picker, into)) {
        std::printf("error=no folder picker to answer\n");
        return finish_with(program, windows, false);
    }
    const Stopwatch clock;
    HWND label = nullptr;
    for (HWND control : controls_of(windows.backups))
        if (!label && class_of(control) == L"Static" && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            label = control;
    std::wstring result;
    wait_until([&] { return !(result = text_of(label)).empty() || !program.running(); }, 20 * kTimeout, kBackupPoll);
    const bool done =
        result.starts_with(L"Restored and checked:") || result.starts_with(L"Wiederhergestellt und gepr\u00fcft:");
    if (done)
        std::printf("restore_ms=%.1f\n", clock.ms());
    else
        std::printf("error=restore: %s\n", utf8(result).c_str());
    return finish_with(program, windows, done);
}

// Timed from the click to the list of changes shown.
int changes(const ExeProcess& program, wchar_t drive) {
    const Windows windows = backups_window(program, drive);
    HWND button = button_of(windows.backups, L"Changes", L"\u00c4nderungen");
    HWND backups = windows.backups ? control_of_class(windows.backups, L"ListBox") : nullptr;
    if (!button || !backups) {
        std::printf("error=no changes button\n");
        return finish_with(program, windows, false);
    }
    const Stopwatch clock;
    click(button);
    // The list of changes gets its window when first shown.
    HWND list = nullptr;
    const bool done = wait_until(
        [&] {
            for (HWND control : controls_of(windows.backups))
                if (control != backups && class_of(control) == L"ListBox" && shown(control))
                    list = control;
            return list || !program.running();
        },
        20 * kTimeout, kBackupPoll);
    if (done && list)
        std::printf("changes_ms=%.1f\nchanges=%ld\n", clock.ms(),
                    static_cast<long>(SendMessageW(list, LB_GETCOUNT, 0, 0)));
    else
        std::printf("error=no list of changes\n");
    return finish_with(program, windows, done && list);
}

// Each entry of the folder but "." and "..", with whether it is a folder.
template <typename Visit> void each_entry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW found;
    const vk::platform::win32::FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            visit(folder + L"\\" + name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(search.get(), &found));
}

// What a walk met, each path below the folder walked, each folder before what it holds.
struct Tree {
    std::vector<std::wstring> folders, files;
};

// Every file below the folder, read once in large pieces: what a check of the backup cannot do faster. With a tree,
// what was met goes into it, below the first `root` characters of the paths.
std::uint64_t read_all(const std::wstring& folder, std::vector<char>& buffer, Tree* tree = nullptr,
                       std::size_t root = 0) {
    std::uint64_t bytes = 0;
    each_entry(folder, [&](const std::wstring& path, bool is_folder) {
        if (tree)
            (is_folder ? tree->folders : tree->files).push_back(path.substr(root + 1));
        if (is_folder) {
            bytes += read_all(path, buffer, tree, root);
            return;
        }
        const vk::platform::win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        DWORD got = 0;
        while (file && ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
            bytes += got;
    });
    return bytes;
}

int read(const std::wstring& folder) {
    std::vector<char> buffer(1u << 20);
    const Stopwatch clock;
    const std::uint64_t bytes = read_all(folder, buffer);
    // Under the check's key, as the bench sets the two side by side.
    std::printf("check_ms=%.1f\nread_bytes=%llu\n", clock.ms(), static_cast<unsigned long long>(bytes));
    return bytes > 0 ? 0 : 1;
}

// Every entry below the folder, with the size and time each listing gives: what a linked backup must look at.
std::uint64_t list_all(const std::wstring& folder) {
    std::uint64_t entries = 0;
    each_entry(folder, [&](const std::wstring& path, bool is_folder) {
        ++entries;
        if (is_folder)
            entries += list_all(path);
    });
    return entries;
}

int list(int count, wchar_t** folders) {
    const Stopwatch clock;
    std::uint64_t entries = 0;
    for (int i = 0; i < count; ++i)
        entries += list_all(folders[i]);
    // Under the backup's key, as the bench sets the two side by side.
    std::printf("copy_ms=%.1f\nlisted=%llu\n", clock.ms(), static_cast<unsigned long long>(entries));
    return entries > 0 ? 0 : 1;
}

// A folder as given, without the backslash a root ends in, so that the paths below it have one each.
std::wstring folder_arg(const wchar_t* arg) {
    std::wstring folder = arg;
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

// Reading alone, not hashing: whatever tells the contents apart must read them, and a comparison of the bytes
// costs less than a digest. The listings of the stick and of the earlier backup are in their reads.
int link_floor(const std::wstring& stick, const std::wstring& earlier, const std::wstring& fresh) {
    std::vector<char> buffer(1u << 20);
    Tree tree;
    const Stopwatch clock;
    std::uint64_t bytes = read_all(stick, buffer);
    bytes += read_all(earlier, buffer, &tree, earlier.size());
    const double read_ms = clock.ms();
    bool made = CreateDirectoryW(fresh.c_str(), nullptr);
    for (const std::wstring& folder : tree.folders)
        made = CreateDirectoryW((fresh + L"\\" + folder).c_str(), nullptr) && made;
    std::uint64_t linked = 0;
    for (const std::wstring& file : tree.files)
        linked += CreateHardLinkW((fresh + L"\\" + file).c_str(), (earlier + L"\\" + file).c_str(), nullptr) ? 1 : 0;
    const double link_ms = clock.ms();
    const std::uint64_t listed = list_all(fresh);
    const double total_ms = clock.ms();
    // Under the backup's key, as the bench sets the two side by side; the steps for where the time goes.
    std::printf("copy_ms=%.1f\nread_ms=%.1f\nlink_ms=%.1f\nlist_ms=%.1f\nread_bytes=%llu\nlinked=%llu\nlisted=%llu\n",
                total_ms, read_ms, link_ms - read_ms, total_ms - link_ms, static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(linked), static_cast<unsigned long long>(listed));
    return made && linked == tree.files.size() && linked > 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool starting = argc >= 4 && std::wcscmp(argv[1], L"start") == 0;
    const bool backing_up = argc >= 5 && std::wcscmp(argv[1], L"backup") == 0;
    const bool checking = argc >= 5 && std::wcscmp(argv[1], L"check") == 0;
    const bool restoring = argc >= 6 && std::wcscmp(argv[1], L"restore") == 0;
    const bool listing_changes = argc >= 5 && std::wcscmp(argv[1], L"changes") == 0;
    if (argc >= 3 && std::wcscmp(argv[1], L"read") == 0)
        return read(argv[2]);
    if (argc >= 3 && std::wcscmp(argv[1], L"list") == 0)
        return list(argc - 2, argv + 2);
    if (argc >= 5 && std::wcscmp(argv[1], L"floor") == 0)
        return link_floor(folder_arg(argv[2]), folder_arg(argv[3]), folder_arg(argv[4]));
    if (!starting && !backing_up && !checking && !restoring && !listing_changes) {
        std::fprintf(stderr, "usage: probe start EXE CWD [CAPTION] | probe backup|check|changes EXE CWD DRIVE | "
                             "probe restore EXE CWD DRIVE INTO | probe read FOLDER | probe list FOLDER... | "
                             "probe floor STICK EARLIER NEW\n");
        return 2;
    }
    try {
        // Start-up is timed from before the process is made.
        const Stopwatch clock;
        const ExeProcess program(argv[2], argv[3]);
        if (starting)
            return start(program, clock, argc >= 5 ? argv[4] : kMainCaption);
        if (checking)
            return check(program, argv[4][0]);
        if (restoring)
            return restore(program, argv[4][0], folder_arg(argv[5]));
        if (listing_changes)
            return changes(program, argv[4][0]);
        return backup(program, argv[4][0]);
    } catch (const std::exception& e) {
        std::printf("error=%s\n", e.what());
        return 1;
    }
}
