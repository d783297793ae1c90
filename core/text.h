// Small text helpers: blanks trimmed, case folded, placeholders filled in.
#pragma once
#include <concepts>
#include <string>
#include <string_view>

namespace vk::text {

// The next line of `text` without its line end (LF or CR LF), and `text` moved past it.
constexpr std::string_view take_line(std::string_view& text) {
    const std::size_t end = text.find('\n') == std::string_view::npos ? text.size() : text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end < text.size() ? end + 1 : text.size());
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// `text` with every `key` ("{count}") replaced by `value`; what `value` brings in is not searched again.
inline std::string replaced(std::string text, std::string_view key, std::string_view value) {
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Without leading and trailing blanks and tabs.
constexpr std::string_view trim_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The characters a name, a drive letter or a key is written in, one byte or one unit each.
template <typename C>
concept Character =
    std::same_as<C, char> || std::same_as<C, wchar_t> || std::same_as<C, char16_t> || std::same_as<C, char32_t>;

template <Character C> constexpr bool ascii_letter(C c) {
    return (c >= C{'a'} && c <= C{'z'}) || (c >= C{'A'} && c <= C{'Z'});
}

// ASCII letters without their case, every other character as it is, whatever the locale: names as the file
// systems compare the ones this program makes and checks, drive letters, keys.
template <Character C> constexpr C ascii_lower(C c) {
    return c >= C{'A'} && c <= C{'Z'} ? static_cast<C>(c - C{'A'} + C{'a'}) : c;
}

template <Character C> constexpr C ascii_upper(C c) {
    return c >= C{'a'} && c <= C{'z'} ? static_cast<C>(c - C{'a'} + C{'A'}) : c;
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

// Upper case as every file system folds ASCII and Latin-1 (y with diaeresis onto its capital beyond Latin-1);
// every other character as it is. Beyond this the file system's own table decides.
constexpr char32_t latin1_upper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    return c == 0xFF ? 0x178 : c;
}

constexpr char16_t latin1_upper(char16_t u) {
    return static_cast<char16_t>(latin1_upper(char32_t{u}));
}

// A letter in upper case as the file systems of Windows fold names, for the alphabets a stick's names are
// written in (Latin, Greek, Cyrillic); other characters as they are.
char32_t upper_letter(char32_t c);

// A name with every letter in upper case: two names that fold alike are one name to such a file system.
std::u32string folded_name(std::string_view utf8_name);

} // namespace vk::text
