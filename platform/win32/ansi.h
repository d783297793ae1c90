// UTF-8 <-> the system's ANSI code page, for the "A" entry points of the Win32 API.
#pragma once
#include <string>
#include <string_view>

namespace vk::platform::win32 {

// Characters the code page lacks become its default character.
std::string to_ansi(std::string_view utf8);
std::string from_ansi(std::string_view ansi);

} // namespace vk::platform::win32
