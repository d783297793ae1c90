// UTF-8 <-> the system's ANSI code page for the "A" entry points, and UTF-8 <-> UTF-16 for the "W" ones.
#pragma once
#include <string>
#include <string_view>

namespace vk::platform::win32 {

// Characters the code page lacks become its default character.
std::string to_ansi(std::string_view utf8);
std::string from_ansi(std::string_view ansi);

std::wstring to_wide(std::string_view utf8);
std::string from_wide(std::wstring_view wide);

// The full path for the "W" entry points, with the long-path prefix unless it is a UNC path or has one, so no
// depth is out of reach; empty when the path cannot be resolved.
std::wstring long_path(std::string_view utf8);

} // namespace vk::platform::win32
