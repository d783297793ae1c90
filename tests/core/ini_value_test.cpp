// Settings value codec: line breaks, list positions and option values.
#include "core/error.h"
#include "core/ini_value.h"
#include <gtest/gtest.h>

using namespace vk::ini_value;

TEST(IniText, LineBreaksRoundTripAsMarkers) {
    EXPECT_EQ(encode_text("ab\r\ncd"), "ab~|~cd");
    EXPECT_EQ(decode_text("ab~|~cd"), "ab\r\ncd");
    EXPECT_EQ(encode_text("a\rb\nc"), "a\rb\nc");           // lone CR and LF stay
    EXPECT_EQ(decode_text(encode_text("x~|~y")), "x\r\ny"); // a stored marker comes back as a break
    EXPECT_EQ(encode_text("\r\n\r\n"), "~|~~|~");
    EXPECT_EQ(decode_text("~|"), "~|");
}

TEST(IniListPosition, SixteenBitWithHalfToEven) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"0", 0},    {"2", 2},   {"-1", -1},       {" 3 ", 3},         {"2.5", 2}, {"3.5", 4},
                          {"-0.5", 0}, {"1.4", 1}, {"32767", 32767}, {"-32768", -32768}, {"1e1", 10}};
    for (const Case& c : cases)
        EXPECT_EQ(parse_list_position(c.text), c.expected) << c.text;
    for (const char* bad : {"", "abc", "2x", "32768", "-32769", "1e9", "nan", "inf"})
        EXPECT_THROW(parse_list_position(bad), vk::Error) << bad;
}

TEST(IniListPosition, OnlyTheUpperEndIsChecked) {
    EXPECT_EQ(position_to_apply(5, 3), 0);
    EXPECT_EQ(position_to_apply(3, 3), 0);
    EXPECT_EQ(position_to_apply(2, 3), 2);
    EXPECT_EQ(position_to_apply(-2, 3), -2); // left for the list to refuse
}

TEST(IniOptionValue, RoundedTowardsMinusInfinity) {
    EXPECT_EQ(parse_floored("-1"), -1);
    EXPECT_EQ(parse_floored("0"), 0);
    EXPECT_EQ(parse_floored("2"), 2);
    EXPECT_EQ(parse_floored("0.9"), 0);
    EXPECT_EQ(parse_floored("-0.1"), -1);
    EXPECT_THROW(parse_floored("yes"), vk::Error);
}
