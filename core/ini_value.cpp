// Settings value codec.
#include "core/ini_value.h"
#include "core/error.h"
#include "core/text.h"
#include <charconv>
#include <cmath>

namespace vk::ini_value {

std::string encode_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "~|~";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string decode_text(std::string_view stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored.substr(i, 3) == "~|~") {
            out += "\r\n";
            i += 2;
        } else {
            out += stored[i];
        }
    }
    return out;
}

namespace {

double parse_number(std::string_view text) {
    text = text::trim_blanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw Error("type mismatch: " + std::string(text));
    return value;
}

} // namespace

std::int16_t parse_list_position(std::string_view stored) {
    const double rounded = std::nearbyint(parse_number(stored)); // the default mode rounds half to even
    if (rounded < -32768 || rounded > 32767)
        throw Error("overflow: " + std::string(stored));
    return static_cast<std::int16_t>(rounded);
}

int position_to_apply(int stored, int list_count) {
    return stored > list_count - 1 ? 0 : stored;
}

double parse_floored(std::string_view stored) {
    return std::floor(parse_number(stored));
}

} // namespace vk::ini_value
