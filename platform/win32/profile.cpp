// The settings file through the system's own profile-string functions.
#include "platform/win32/ansi.h"
#include "platform/win32/services.h"
#include <algorithm>
#include <windows.h>

namespace vk::platform::win32 {

std::string Win32Profile::get_string(std::string_view section, std::string_view key, std::size_t capacity,
                                     std::string_view path) {
    if (capacity == 0)
        return {};
    std::string buffer(capacity, '\0');
    const DWORD copied = GetPrivateProfileStringA(to_ansi(section).c_str(), to_ansi(key).c_str(), nullptr,
                                                  buffer.data(), static_cast<DWORD>(capacity), to_ansi(path).c_str());
    buffer.resize(std::min<std::size_t>(copied, capacity));
    return from_ansi(buffer);
}

void Win32Profile::write_string(std::string_view section, std::string_view key, std::string_view value,
                                std::string_view path) {
    WritePrivateProfileStringA(to_ansi(section).c_str(), to_ansi(key).c_str(), to_ansi(value).c_str(),
                               to_ansi(path).c_str());
}

} // namespace vk::platform::win32
