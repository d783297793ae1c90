// Small text helpers: blanks trimmed, case folded.
#pragma once
#include <string>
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

// ASCII letters without their case, every other byte as it is, whatever the locale: names as the file
// systems compare the ones this program makes and checks.
constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = ascii_lower(c);
    return lowered;
}

constexpr bool same_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

// A letter in upper case as the file systems of Windows fold names, for the alphabets a stick's names are
// written in (Latin, Greek, Cyrillic); other characters as they are.
char32_t upper_letter(char32_t c);

// A name with every letter in upper case: two names that fold alike are one name to such a file system.
std::u32string folded_name(std::string_view utf8_name);

} // namespace vk::text
