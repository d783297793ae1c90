// Character counting on UTF-8 text, for the fuzz targets' checks.
#pragma once
#include <cstddef>
#include <string_view>

namespace vk::fuzz {

inline std::size_t count_chars(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char ch : utf8)
        n += (ch & 0xC0) != 0x80;
    return n;
}

} // namespace vk::fuzz
