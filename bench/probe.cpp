// Starts a program under test and times it from outside: until its window shows, or through a backup run.
//   probe start  EXE CWD [CAPTION]   start-up to the visible window, then closes it
//   probe backup EXE CWD DRIVE       picks DRIVE in the drive list, clicks Start Backup, waits for the message
// Prints key=value lines; the exit code is not 0 when a step timed out.
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kMainCaption = " +Vemokeep v1.0";
constexpr DWORD kTimeoutMs = 120000;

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

std::string text_of(HWND hwnd) {
    char buffer[512] = {};
    DWORD_PTR ignored = 0;
    // A window that is busy copying does not answer; the timeout keeps the probe going.
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                             2000, &ignored))
        return {};
    return buffer;
}

std::string class_of(HWND hwnd) {
    char buffer[64] = {};
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return buffer;
}

struct WindowQuery {
    DWORD pid = 0;
    const char* caption = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK match_top(HWND hwnd, LPARAM data) {
    auto* query = reinterpret_cast<WindowQuery*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != query->pid || !IsWindowVisible(hwnd))
        return TRUE;
    char caption[256] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    if (std::strcmp(caption, query->caption) != 0)
        return TRUE;
    query->found = hwnd;
    return FALSE;
}

HWND wait_for_window(const PROCESS_INFORMATION& process, const char* caption) {
    const Stopwatch clock;
    WindowQuery query{process.dwProcessId, caption};
    while (clock.ms() < kTimeoutMs) {
        EnumWindows(match_top, reinterpret_cast<LPARAM>(&query));
        if (query.found)
            return query.found;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            return nullptr;
        Sleep(1);
    }
    return nullptr;
}

struct ChildQuery {
    const char* window_class;
    const char* prefix;
    HWND found = nullptr;
};

BOOL CALLBACK match_child(HWND hwnd, LPARAM data) {
    auto* query = reinterpret_cast<ChildQuery*>(data);
    if (lstrcmpiA(class_of(hwnd).c_str(), query->window_class) != 0)
        return TRUE;
    if (query->prefix && text_of(hwnd).rfind(query->prefix, 0) != 0)
        return TRUE;
    query->found = hwnd;
    return FALSE;
}

HWND child(HWND parent, const char* window_class, const char* prefix) {
    ChildQuery query{window_class, prefix};
    EnumChildWindows(parent, match_child, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

bool launch(const char* exe, const char* cwd, PROCESS_INFORMATION& process) {
    std::string command = std::string("\"") + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd, &startup, &process);
}

unsigned long peak_kb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(process, &memory, sizeof memory))
        return 0;
    return static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024);
}

// Closes the window the way a user does and waits; a program that hangs is ended, as it was ours to start.
void finish(const PROCESS_INFORMATION& process, HWND window) {
    const Stopwatch clock;
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) {
        std::printf("hung=1\n");
        TerminateProcess(process.hProcess, 1);
    } else {
        std::printf("close_ms=%.1f\n", clock.ms());
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

int start(const char* exe, const char* cwd, const char* caption) {
    PROCESS_INFORMATION process{};
    const Stopwatch clock;
    if (!launch(exe, cwd, process)) {
        std::printf("error=cannot start %s (%lu)\n", exe, GetLastError());
        return 1;
    }
    HWND window = wait_for_window(process, caption);
    const double shown = clock.ms();
    if (window)
        std::printf("startup_ms=%.1f\npeak_kb=%lu\n", shown, peak_kb(process.hProcess));
    else
        std::printf("error=no window \"%s\"\n", caption);
    finish(process, window);
    return window ? 0 : 1;
}

int backup(const char* exe, const char* cwd, const char* drive) {
    PROCESS_INFORMATION process{};
    if (!launch(exe, cwd, process)) {
        std::printf("error=cannot start %s (%lu)\n", exe, GetLastError());
        return 1;
    }
    HWND window = wait_for_window(process, kMainCaption);
    HWND list = window ? child(window, "ComboBox", nullptr) : nullptr;
    // The stick's settings decide the language; either will do.
    HWND start_button = window ? child(window, "Button", "Start Backup") : nullptr;
    if (window && !start_button)
        start_button = child(window, "Button", "Sicherung starten!");
    HWND message = window ? child(window, "Static", "Your Backup was successful.") : nullptr;
    if (window && !message)
        message = child(window, "Static", "Der Sicherungsvorgang war erfolgreich.");
    if (!list || !start_button || !message) {
        std::printf("error=main window incomplete (window %p, list %p, button %p, message %p)\n",
                    static_cast<void*>(window), static_cast<void*>(list), static_cast<void*>(start_button),
                    static_cast<void*>(message));
        finish(process, window);
        return 1;
    }
    // Picking an entry by hand sends CBN_SELCHANGE; CB_SETCURSEL alone does not.
    const LRESULT entry = SendMessageA(list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(drive));
    if (entry == CB_ERR) {
        std::printf("error=no drive %s in the list\n", drive);
        finish(process, window);
        return 1;
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));

    const Stopwatch clock;
    PostMessageA(start_button, BM_CLICK, 0, 0);
    bool done = false;
    while (!done && clock.ms() < 20 * kTimeoutMs && WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        done = IsWindowVisible(message);
        if (!done)
            Sleep(1);
    }
    if (done)
        std::printf("copy_ms=%.1f\npeak_kb=%lu\n", clock.ms(), peak_kb(process.hProcess));
    else
        std::printf("error=no completion message\n");
    finish(process, window);
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "start") == 0)
        return start(argv[2], argv[3], argc >= 5 ? argv[4] : kMainCaption);
    if (argc >= 5 && std::strcmp(argv[1], "backup") == 0)
        return backup(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: probe start EXE CWD [CAPTION] | probe backup EXE CWD DRIVE\n");
    return 2;
}
