// Small text helpers shared by the parsers.
#pragma once
#include <string_view>

namespace vk::text {

// Without leading and trailing blanks and tabs.
constexpr std::string_view trim_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace vk::text
