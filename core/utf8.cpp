// UTF-8 as Unicode defines it well-formed; each ill-formed byte stands alone.
#include "core/utf8.h"

namespace vk::utf8 {

Char decode(std::string_view text, std::size_t at) {
    constexpr Char kBad{0xFFFD, 1, false};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1, true};
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size())
        return kBad;
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto trail = static_cast<unsigned char>(text[at + k]);
        if ((trail & 0xC0) != 0x80)
            return kBad;
        cp = (cp << 6) | (trail & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return kBad;
    return {cp, length, true};
}

std::size_t count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at += decode(text, at).length)
        ++n;
    return n;
}

std::string_view first(std::string_view text, std::size_t chars) {
    std::size_t at = 0;
    for (; at < text.size() && chars > 0; --chars)
        at += decode(text, at).length;
    return text.substr(0, at);
}

std::size_t utf16_length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Char c = decode(text, at);
        units += c.code_point >= 0x10000 ? 2 : 1;
        at += c.length;
    }
    return units;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Utf16Units utf16_units(char32_t cp) {
    if (cp < 0x10000)
        return {{static_cast<char16_t>(cp), 0}, 1};
    return {{static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
             static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))},
            2};
}

std::u16string to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Char c = decode(text, at);
        const Utf16Units units = utf16_units(c.code_point);
        out.append(units.begin(), units.end());
        at += c.length;
    }
    return out;
}

std::string from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    append_utf16(out, text);
    return out;
}

} // namespace vk::utf8
