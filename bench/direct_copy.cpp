// The yardstick for a backup: one shell copy of the stick's root into D:\direct, timed around the call; or, given
// @LIST (lines "from<TAB>to"), one copy of just those files, each into its place, as a linked backup copies them.
#include <cstdio>
#include <fstream>
#include <string>
#include <windows.h>
// after windows.h
#include <psapi.h>
#include <shellapi.h>

int main(int argc, char** argv) {
    // Double-NUL-terminated lists, as the shell wants them.
    std::string from, to;
    const std::string first = argc > 1 ? argv[1] : "E:\\*.*";
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_COPY;
    op.fFlags = FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    if (first.starts_with("@")) {
        std::ifstream list(first.substr(1));
        for (std::string line; std::getline(list, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            from += line.substr(0, tab) + '\0';
            to += line.substr(tab + 1) + '\0';
        }
        op.fFlags |= FOF_MULTIDESTFILES;
    } else {
        from = first + '\0';
        to = std::string(argc > 2 ? argv[2] : "D:\\direct") + '\0';
    }
    from += '\0';
    to += '\0';
    op.pFrom = from.c_str();
    op.pTo = to.c_str();

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const int result = SHFileOperationA(&op);
    QueryPerformanceCounter(&end);

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("copy_ms=%.1f\nresult=%d\npeak_kb=%lu\n",
                1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
                result, static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
    return result == 0 ? 0 : 1;
}
