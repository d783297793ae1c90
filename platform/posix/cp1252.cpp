// Windows-1252 <-> UTF-8, with the full 0x80-0x9F row.
#include "platform/posix/cp1252.h"
#include "core/text.h"
#include "core/utf8.h"
#include <array>
#include <cstdint>

namespace vk::platform::posix {
namespace {

// The five holes of the row map to the C1 controls of the same number, so every byte round-trips.
constexpr std::array<char32_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t to_unicode(unsigned char ch) {
    return ch >= 0x80 && ch < 0xA0 ? kHighRow[ch - 0x80] : char32_t{ch};
}

int from_unicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighRow.size(); ++i)
        if (kHighRow[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char ch : bytes)
        utf8::append(out, to_unicode(ch));
    return out;
}

std::string utf8_to_cp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Char c = utf8::decode(text, i);
        const int byte = c.valid ? from_unicode(c.code_point) : -1;
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += c.length;
    }
    return out;
}

unsigned char cp1252_fold(unsigned char ch) {
    // The code page holds the capital of each of its letters.
    return static_cast<unsigned char>(from_unicode(text::upper_letter(to_unicode(ch))));
}

} // namespace vk::platform::posix
