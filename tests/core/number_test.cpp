// Numbers from text and their rounding to whole numbers, the same in every rounding mode.
#include "core/number.h"
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace n = vk::number;

namespace {

// Runs `check` in each of the four rounding modes and puts the default back.
template <typename Check> void in_every_rounding_mode(Check check) {
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        SCOPED_TRACE(mode);
        check();
    }
    std::fesetround(FE_TONEAREST);
}

} // namespace

TEST(Number, TextRoundsByItsDigits) {
    struct Case {
        const char* text;
        std::int64_t half_to_even, down;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"2.5", 2, 2},
        {"3.5", 4, 3},
        {"-2.5", -2, -3},
        {"-0.5", 0, -1},
        {"0.5", 0, 0},
        {"1.4", 1, 1},
        {"1.6", 2, 1},
        {"2.50001", 3, 2},
        {" +4.5 ", 4, 4},
        {"-0.1", 0, -1},
        {"0.05", 0, 0},
        {"1e1", 10, 10},
        {"25E-1", 2, 2},
        {".5", 0, 0},
        {"7.", 7, 7},
        {"0.000", 0, 0},
        {"-0", 0, 0},
        {"1234.5e-2", 12, 12},
        {"12.345e2", 1234, 1234},
        {"2.5000000000000001", 3, 2}, // more digits than a double keeps still count
        {"1e30", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
        {"-1e30", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
    };
    in_every_rounding_mode([&] {
        for (const Case& c : cases) {
            const auto parsed = n::parse(c.text);
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(n::whole(*parsed, n::Rounding::HalfToEven), c.half_to_even) << c.text;
            EXPECT_EQ(n::whole(*parsed, n::Rounding::Down), c.down) << c.text;
        }
    });
    EXPECT_TRUE(n::parse("0.0")->digits.empty());
    EXPECT_FALSE(n::parse("1e-9")->digits.empty());
}

TEST(Number, RefusesWhatIsNoNumber) {
    for (const char* bad : {"", " ", "abc", "2x", "1e", "1e+", "+", "-", ".", "1.2.3", "+-1", "--1", "nan", "inf",
                            "infinity", "0x10", "1 2", "1e400"})
        EXPECT_FALSE(n::parse(bad)) << bad;
}

TEST(Number, DoublesRoundHalfToEven) {
    struct Case {
        double value, rounded;
    };
    const Case cases[] = {{0.5, 0},
                          {1.5, 2},
                          {2.5, 2},
                          {-2.5, -2},
                          {-1.5, -2},
                          {2.49, 2},
                          {-0.6, -1},
                          {0.49999999999999994, 0},
                          {4503599627370497.0, 4503599627370497.0},
                          {1e300, 1e300}};
    in_every_rounding_mode([&] {
        for (const Case& c : cases)
            EXPECT_EQ(n::round_half_even(c.value), c.rounded) << c.value;
    });
}

TEST(Number, DigitsOnlyWithinSixtyFourBits) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> decimal, hex_either, hex_upper;
    };
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const Case cases[] = {
        {"0", 0, 0, 0},
        {"09", 9, 9, 9},
        {"18446744073709551615", max, std::nullopt, std::nullopt}, // 20 digits: the most a decimal may have
        {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt},
        {"000000000000000000001", std::nullopt, std::nullopt, std::nullopt}, // 21 digits, though small
        {"FFFFFFFFFFFFFFFF", std::nullopt, max, max},
        {"0FFFFFFFFFFFFFFFF", std::nullopt, std::nullopt, std::nullopt},
        {"5EA1", std::nullopt, 0x5EA1, 0x5EA1},
        {"5ea1", std::nullopt, 0x5EA1, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt, std::nullopt},
        {"0x1", std::nullopt, std::nullopt, std::nullopt},
        {"1G", std::nullopt, std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(n::decimal_digits(c.text), c.decimal) << c.text;
        EXPECT_EQ(n::hex_digits(c.text, n::HexLetters::Either), c.hex_either) << c.text;
        EXPECT_EQ(n::hex_digits(c.text, n::HexLetters::UpperOnly), c.hex_upper) << c.text;
    }
}

TEST(Number, DigitsWrittenAsPrintfWritesThem) {
    using limits = std::numeric_limits<std::int64_t>;
    const std::int64_t decimals[] = {0, 7, 9, 10, 999, 2024, 12345, -5, -123, limits::max(), limits::min()};
    const std::uint64_t hexes[] = {0, 0xA, 0xFF, 0x1A2B3C4D, 0x5EA10064, std::numeric_limits<std::uint64_t>::max()};
    char expected[64];
    for (const std::size_t width : {0, 1, 2, 4, 8, 21}) {
        const int w = static_cast<int>(width);
        for (const std::int64_t value : decimals) {
            std::snprintf(expected, sizeof expected, "%0*lld", w, static_cast<long long>(value));
            EXPECT_EQ(n::decimal_text(value, width), expected) << value << " in " << width;
        }
        for (const std::uint64_t value : hexes) {
            std::snprintf(expected, sizeof expected, "%0*llX", w, static_cast<unsigned long long>(value));
            EXPECT_EQ(n::hex_text(value, width), expected) << value << " in " << width;
        }
    }
}
