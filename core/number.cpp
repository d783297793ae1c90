// Decimal text parsed and rounded with integers only.
#include "core/number.h"
#include "core/text.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vk::number {
namespace {

bool digit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Caps a written exponent long before it could overflow; anything this large is out of range anyway.
constexpr std::int64_t kExponentCap = 1'000'000;
// A double holds no magnitude of 10^309 or more.
constexpr std::int64_t kDoubleDigits = 309;

// Digits of a magnitude in a base, zeros before them up to `width` characters in all.
std::string padded(std::uint64_t magnitude, int base, std::size_t width) {
    char digits[64];
    const std::size_t count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr - digits);
    return std::string(width > count ? width - count : 0, '0').append(digits, count);
}

} // namespace

std::optional<Decimal> parse(std::string_view text) {
    text = text::trim_blanks(text);
    Decimal number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    std::string mantissa;
    std::int64_t after_point = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (digit(text[i])) {
            mantissa += text[i];
            after_point += point ? 1 : 0;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissa.empty())
        return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        const std::size_t start = i;
        for (; i < text.size() && digit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
        if (i == start)
            return std::nullopt;
        exponent = negative ? -exponent : exponent;
    }
    if (i != text.size())
        return std::nullopt;
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos)
        return number; // zero
    const std::size_t last = mantissa.find_last_not_of('0');
    number.digits = mantissa.substr(first, last - first + 1);
    number.exponent = exponent - after_point + static_cast<std::int64_t>(mantissa.size() - 1 - last);
    if (static_cast<std::int64_t>(number.digits.size()) + number.exponent > kDoubleDigits)
        return std::nullopt;
    return number;
}

std::int64_t whole(const Decimal& number, Rounding rounding) {
    if (number.digits.empty())
        return 0;
    const auto size = static_cast<std::int64_t>(number.digits.size());
    const std::int64_t before_point = size + number.exponent; // digits of the whole part, zeros included
    bool saturated = before_point > 19;
    std::uint64_t magnitude = 0;
    for (std::int64_t k = 0; !saturated && k < before_point; ++k)
        magnitude = magnitude * 10 + (k < size ? static_cast<std::uint64_t>(number.digits[k] - '0') : 0);
    if (magnitude > std::uint64_t{1} << 63)
        saturated = true;
    bool up = false;
    if (!saturated && before_point < size) { // a fraction is left
        const std::string_view fraction =
            before_point >= 0 ? std::string_view(number.digits).substr(static_cast<std::size_t>(before_point)) : "";
        if (rounding == Rounding::Down)
            up = number.negative;
        else if (!fraction.empty() && fraction[0] != '5')
            up = fraction[0] > '5';
        else if (!fraction.empty())
            up = fraction.size() > 1 || magnitude % 2 == 1; // more than a half, or a half onto an odd number
    }
    magnitude += up ? 1 : 0;
    const std::uint64_t limit = number.negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (saturated || magnitude > limit)
        magnitude = limit;
    if (!number.negative)
        return static_cast<std::int64_t>(magnitude);
    return magnitude == std::uint64_t{1} << 63 ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(magnitude);
}

double round_half_even(double value) {
    // floor, the difference to it and fmod are exact, so the rounding mode never enters.
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

std::optional<std::uint64_t> decimal_digits(std::string_view text) {
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char ch : text) {
        const auto digit_value = static_cast<std::uint64_t>(ch - '0');
        if (!digit(ch) || value > (std::numeric_limits<std::uint64_t>::max() - digit_value) / 10)
            return std::nullopt;
        value = value * 10 + digit_value;
    }
    return value;
}

std::optional<std::uint64_t> hex_digits(std::string_view text, HexLetters letters) {
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char ch : text) {
        const int digit_value = digit(ch)                                                 ? ch - '0'
                                : ch >= 'A' && ch <= 'F'                                  ? ch - 'A' + 10
                                : letters == HexLetters::Either && ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                                                          : -1;
        if (digit_value < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit_value);
    }
    return value;
}

std::string decimal_text(std::int64_t value, std::size_t width) {
    if (value >= 0)
        return padded(static_cast<std::uint64_t>(value), 10, width);
    return "-" + padded(0 - static_cast<std::uint64_t>(value), 10, width > 0 ? width - 1 : 0);
}

std::string hex_text(std::uint64_t value, std::size_t width) {
    std::string digits = padded(value, 16, width);
    for (char& ch : digits)
        ch = text::ascii_upper(ch);
    return digits;
}

} // namespace vk::number
