// The "user.DOSATTRIB" attribute as text: "0x" and hex digits, or plain decimal digits.
#include "platform/posix/dosattr.h"
#include "core/error.h"
#include "core/number.h"
#include <cerrno>
#include <limits>
#include <string_view>
#include <sys/xattr.h>
#include <system_error>

namespace vk::platform::posix {
namespace {
constexpr const char* kAttrName = "user.DOSATTRIB";
}

std::string read_dos_text(const std::string& native) {
    char buffer[64] = {};
    const ssize_t size = ::getxattr(native.c_str(), kAttrName, buffer, sizeof buffer);
    return size > 0 ? std::string(buffer, static_cast<std::size_t>(size)) : std::string();
}

void write_dos_text(const std::string& native, const std::string& text) {
    if (::setxattr(native.c_str(), kAttrName, text.data(), text.size(), 0) != 0)
        throw Error("cannot set the attributes of " + native + ": " + std::generic_category().message(errno));
}

std::uint32_t read_dos_bits(const std::string& native) {
    const std::string raw = read_dos_text(native);
    std::string_view text = raw;
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const auto bits =
        hex ? number::hex_digits(text.substr(2), number::HexLetters::Either) : number::decimal_digits(text);
    // Anything else is another tool's binary format: no bits we can trust.
    return bits && *bits <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(*bits) : 0;
}

void write_dos_bits(const std::string& native, std::uint32_t bits) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kHexDigits[bits % 16]);
        bits /= 16;
    } while (bits != 0);
    write_dos_text(native, "0x" + text);
}

} // namespace vk::platform::posix
