// UTF-8 <-> ANSI code page conversion for the front end's "A" calls.
#pragma once
#include <string>
#include <string_view>

namespace vk::platform::win32::ui {

std::string utf8_to_ansi(std::string_view utf8);
std::string ansi_to_utf8(std::string_view ansi);

} // namespace vk::platform::win32::ui
