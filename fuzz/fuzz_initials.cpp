// Fuzzes the initials file codec: any file content reads without harm, and what a save writes reads back unchanged.
#include "core/initials_codec.h"
#include "fuzz/utf8_chars.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace vk::initials_codec;

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "invariant broken: %s\n  [%.*s]\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): the program's own text.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80                    ? 1
                                : lead >= 0xC2 && lead <= 0xDF ? 2
                                : lead >= 0xE0 && lead <= 0xEF ? 3
                                : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                               : 0;
        if (len == 0 || i + len > text.size())
            return false;
        char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Where the character after the one at `at` begins.
std::size_t next_char(std::string_view utf8, std::size_t at) {
    do
        ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80);
    return at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the cut's length, the rest is the text.
    const int count = data[0] % 9;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // A hand-edited or damaged file must read without harm, whatever its bytes.
    const std::optional<std::string> any = read(text);
    if (any && any->size() > text.size())
        fail("read() grew the content", text);
    static_cast<void>(cut(text, count));

    if (!valid_utf8(text))
        return 0;
    const std::size_t chars = vk::fuzz::count_chars(text);
    const std::optional<std::string> inner = read(text);
    if (inner.has_value() != (chars >= 4))
        fail("read() refuses exactly contents of fewer than four characters", text);
    if (inner) {
        const std::size_t second = next_char(text, 0);
        if (text.substr(second, inner->size()) != *inner ||
            vk::fuzz::count_chars(text.substr(second + inner->size())) != 3)
            fail("read() is not the content without its first and last three characters", text);
    }

    const std::optional<std::string> back = read(format(text));
    if (!back || *back != text)
        fail("read(format(x)) != x", text);

    const std::string piece = cut(text, count);
    if (text.substr(0, piece.size()) != piece || vk::fuzz::count_chars(piece) != std::min<std::size_t>(chars, count) ||
        !valid_utf8(piece))
        fail("cut() is not the first characters", text);
    return 0;
}
