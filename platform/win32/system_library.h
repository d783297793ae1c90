// Loading one of Windows' own DLLs at run time, from the system folder only: the folder the exe runs from, a
// stick, comes first in the usual search order.
#pragma once
#include <windows.h>

namespace vk::platform::win32 {

// The DLL `name` ("shell32.dll") from the system folder, its own imports searched there too where the system
// can (Windows 8 on, Windows 7 with KB2533623); null when it cannot be loaded.
HMODULE load_system_library(const wchar_t* name);

// The entry point `name` of `module` as the type it has, or null.
template <typename Function> Function entry_point(HMODULE module, const char* name) {
    using Plain = void (*)();
    return module ? reinterpret_cast<Function>(reinterpret_cast<Plain>(GetProcAddress(module, name))) : nullptr;
}

} // namespace vk::platform::win32
