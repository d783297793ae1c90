// Stepping through UTF-8 text and converting it to and from UTF-16, the one place for both.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::utf8 {

// The character that starts at byte `at`. A byte that starts no well-formed sequence (a stray
// continuation, a cut or overlong sequence, an encoded surrogate, beyond U+10FFFF) is a character of
// its own, one byte long and not valid.
struct Char {
    char32_t code_point; // U+FFFD where not valid
    std::size_t length;  // bytes, at least 1
    bool valid;
};
Char decode(std::string_view text, std::size_t at);

// Characters in the text, as decode() steps.
std::size_t count(std::string_view text);
// The first `chars` characters (all of a shorter text).
std::string_view first(std::string_view text, std::size_t chars);
// UTF-16 code units the text takes, an invalid byte taking one (as its U+FFFD does).
std::size_t utf16_length(std::string_view text);

void append(std::string& out, char32_t code_point);

// One code point in UTF-16: one unit, or a surrogate pair beyond U+FFFF.
struct Utf16Units {
    char16_t unit[2];
    std::size_t count;
    const char16_t* begin() const { return unit; }
    const char16_t* end() const { return unit + count; }
};
Utf16Units utf16_units(char32_t code_point);

// UTF-16 appended as UTF-8, a lone surrogate as U+FFFD, straight from the units a system hands over
// (char16_t, or the 16-bit wchar_t of Windows): one pass, into a string that may be reused.
template <typename Unit>
requires(sizeof(Unit) == 2) void append_utf16(std::string& out, std::basic_string_view<Unit> units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(units[i]);
        const char32_t next = i + 1 < units.size() ? static_cast<char16_t>(units[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            append(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else {
            append(out, unit >= 0xD800 && unit <= 0xDFFF ? char32_t{0xFFFD} : unit);
        }
    }
}

// An invalid byte becomes U+FFFD; so does a lone surrogate on the way back.
std::u16string to_utf16(std::string_view text);
std::string from_utf16(std::u16string_view text);

} // namespace vk::utf8
