// How control values are written to and read from the settings file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::ini_value {

// CR LF <-> "~|~", so a text stays on one line. Lone CR or LF are left alone.
std::string encode_text(std::string_view text);
std::string decode_text(std::string_view stored);

// A list position: the text as a 16-bit signed integer, fractions rounded half to even;
// vk::Error for text that is not a number or lies outside -32768..32767.
std::int16_t parse_list_position(std::string_view stored);
// Only the upper end is checked: past the last entry means the first.
int position_to_apply(int stored, int list_count);

// A check box or option value: the text as a double, rounded towards minus infinity; vk::Error if not a number.
double parse_floored(std::string_view stored);

} // namespace vk::ini_value
