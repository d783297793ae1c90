// Windows' own DLLs, loaded on first use.
#include "platform/win32/system_library.h"
#include <string>

namespace vk::platform::win32 {

HMODULE load_system_library(const wchar_t* name) {
    if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    // Windows 7 without KB2533623 does not know the flag: the full path then, from the same folder.
    if (GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT got = GetSystemDirectoryW(folder, MAX_PATH + 1);
    if (got == 0 || got > MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder) + L"\\" + name).c_str());
}

} // namespace vk::platform::win32
