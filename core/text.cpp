// Case folding of names.
#include "core/text.h"
#include "core/utf8.h"

namespace vk::text {

char32_t upper_letter(char32_t c) {
    if (c <= 0xFF)
        return latin1_upper(c);
    // Latin Extended-A: pairs of upper and lower case, the upper one first.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
        return c - 0x20;
    if (c == 0x3C2)
        return 0x3A3; // final sigma
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

std::u32string folded_name(std::string_view utf8_name) {
    std::u32string folded;
    for (std::size_t at = 0; at < utf8_name.size();) {
        const utf8::Char ch = utf8::decode(utf8_name, at);
        // An invalid byte stays itself, so it never meets a valid character.
        folded +=
            ch.valid ? upper_letter(ch.code_point) : char32_t{0x110000} + static_cast<unsigned char>(utf8_name[at]);
        at += ch.length;
    }
    return folded;
}

} // namespace vk::text
