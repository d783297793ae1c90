#include "core/shown.h"

namespace vk::shown {

std::string grouped(std::uint64_t number, Language language) {
    const char separator = language == Language::German ? '.' : ',';
    const std::string digits = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

std::string megabytes(std::uint64_t bytes, Language language, bool in_groups) {
    const std::uint64_t tenths = (bytes * 10 + (1u << 20) / 2) >> 20;
    const std::uint64_t whole = tenths / 10;
    return (in_groups ? grouped(whole, language) : std::to_string(whole)) + (language == Language::German ? ',' : '.') +
           std::to_string(tenths % 10) + " MB";
}

std::string date(std::string_view yyyy_mm_dd, Language language) {
    const std::string_view d = yyyy_mm_dd;
    if (language != Language::German || d.size() != 10)
        return std::string(d);
    std::string out;
    out.append(d.substr(8, 2)).append(".").append(d.substr(5, 2)).append(".").append(d.substr(0, 4));
    return out;
}

} // namespace vk::shown
