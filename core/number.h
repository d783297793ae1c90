// Numbers read from text and rounded to whole numbers by one rule that no floating-point environment
// changes: for text the decimal digits themselves decide, for a double only exact steps are taken; and whole
// numbers written as digits.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::number {

// The exact value of a decimal text: digits x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // significant digits, no leading or trailing zeros; empty for zero
    std::int64_t exponent = 0;
};

// A number as the settings file and the shell's request write it: blanks around it, one optional sign,
// digits with an optional point, an optional exponent. Nothing for any other text, nor for a magnitude
// beyond what a double holds.
std::optional<Decimal> parse(std::string_view text);

enum class Rounding { HalfToEven, Down }; // Down: towards minus infinity

// The whole number by the rule; beyond the 64-bit range it stops at the range's end.
std::int64_t whole(const Decimal& number, Rounding rounding);

// Half to even for a value already held as a double.
double round_half_even(double value);

// Decimal digits and nothing else (no sign, no blanks), at most the 20 a 64-bit number has, within its range.
std::optional<std::uint64_t> decimal_digits(std::string_view text);

enum class HexLetters { UpperOnly, Either };
// Hexadecimal digits and nothing else, at most the 16 a 64-bit number has; a fixed width is the caller's
// check of the text's size.
std::optional<std::uint64_t> hex_digits(std::string_view text, HexLetters letters);

// A value's digits, with zeros before them to make at least `width` characters, as "%0*lld" and "%0*llX"
// write them (a minus sign counts in the width); hexadecimal in upper case.
std::string decimal_text(std::int64_t value, std::size_t width);
std::string hex_text(std::uint64_t value, std::size_t width);

} // namespace vk::number
