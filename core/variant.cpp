// Conversions of Variant: numbers first, text read as a number where the rule allows it.
#include "core/variant.h"
#include "core/error.h"
#include "core/text.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace vk {
namespace {

std::optional<double> number_in(std::string_view text) {
    text = text::trim_blanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool same_word(std::string_view text, std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::int32_t rounded_to_int32(double value) {
    // Half to even, independent of the floating-point environment's rounding mode.
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        throw Error("value out of the 32-bit integer range");
    return static_cast<std::int32_t>(whole);
}

} // namespace

std::int32_t Variant::to_int32() const {
    if (const auto* flag = std::get_if<bool>(&value_))
        return *flag ? -1 : 0;
    if (const auto* number = std::get_if<double>(&value_))
        return rounded_to_int32(*number);
    if (const auto* text = std::get_if<std::string>(&value_)) {
        const auto number = number_in(*text);
        if (!number)
            throw Error("text is not a number: \"" + *text + "\"");
        return rounded_to_int32(*number);
    }
    return 0;
}

bool Variant::equals_false() const {
    if (const auto* flag = std::get_if<bool>(&value_))
        return !*flag;
    if (const auto* number = std::get_if<double>(&value_))
        return *number == 0.0;
    if (const auto* text = std::get_if<std::string>(&value_)) {
        if (const auto number = number_in(*text))
            return *number == 0.0;
        const std::string_view word = text::trim_blanks(*text);
        if (same_word(word, "False"))
            return true;
        if (same_word(word, "True"))
            return false;
        throw Error("text cannot be compared with false: \"" + *text + "\"");
    }
    return true;
}

} // namespace vk
