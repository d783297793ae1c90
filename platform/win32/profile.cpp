// The settings file through the system's own profile-string functions, which read a file whole: one larger than
// any settings file is left alone.
#include "platform/win32/ansi.h"
#include "platform/win32/services.h"
#include <algorithm>
#include <windows.h>

namespace vk::platform::win32 {
namespace {

bool too_large(std::string_view path) {
    // The name as the "A" functions see it; a bare one is the Windows folder's file, as they take it.
    std::wstring name = to_wide(from_ansi(to_ansi(path)));
    if (name.find_first_of(L"\\/") == std::wstring::npos) {
        wchar_t folder[MAX_PATH + 1] = {};
        const UINT got = GetWindowsDirectoryW(folder, MAX_PATH + 1);
        if (got == 0 || got > MAX_PATH)
            return false;
        name = std::wstring(folder, got) + L"\\" + name;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data))
        return false; // missing or unreadable: the profile functions answer for that themselves
    const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return size > kMaxSettingsBytes;
}

} // namespace

std::string Win32Profile::get_string(std::string_view section, std::string_view key, std::size_t capacity,
                                     std::string_view path) {
    if (capacity == 0 || too_large(path))
        return {};
    std::string buffer(capacity, '\0');
    const DWORD copied = GetPrivateProfileStringA(to_ansi(section).c_str(), to_ansi(key).c_str(), nullptr,
                                                  buffer.data(), static_cast<DWORD>(capacity), to_ansi(path).c_str());
    buffer.resize(std::min<std::size_t>(copied, capacity));
    return from_ansi(buffer);
}

void Win32Profile::write_string(std::string_view section, std::string_view key, std::string_view value,
                                std::string_view path) {
    if (too_large(path))
        return;
    WritePrivateProfileStringA(to_ansi(section).c_str(), to_ansi(key).c_str(), to_ansi(value).c_str(),
                               to_ansi(path).c_str());
}

} // namespace vk::platform::win32
