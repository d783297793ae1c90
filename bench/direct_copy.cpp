// The yardstick for a backup: one shell copy of the stick's root into D:\direct, timed around the call.
#include <cstdio>
#include <windows.h>
// after windows.h
#include <psapi.h>
#include <shellapi.h>

int main(int argc, char** argv) {
    // Double-NUL-terminated lists, as the shell wants them.
    char from[MAX_PATH + 2] = {};
    char to[MAX_PATH + 2] = {};
    lstrcpynA(from, argc > 1 ? argv[1] : "E:\\*.*", MAX_PATH);
    lstrcpynA(to, argc > 2 ? argv[2] : "D:\\direct", MAX_PATH);

    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_COPY;
    op.pFrom = from;
    op.pTo = to;
    op.fFlags = FOF_NOCONFIRMATION | FOF_ALLOWUNDO;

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
