// Case folding by fixed rules that no locale changes.
#include "core/text.h"
#include <gtest/gtest.h>

namespace text = vk::text;

TEST(Text, AsciiCaseOfEveryCharacterTypeLeavesTheRestAlone) {
    static_assert(text::ascii_lower('Q') == 'q' && text::ascii_upper('q') == 'Q');
    const std::tuple<char32_t, char32_t, char32_t> cases[] = {
        // character, lower, upper
        {U'A', U'a', U'A'}, {U'Z', U'z', U'Z'},    {U'a', U'a', U'A'},    {U'z', U'z', U'Z'},      {U'@', U'@', U'@'},
        {U'[', U'[', U'['}, {U'`', U'`', U'`'},    {U'{', U'{', U'{'},    {U'1', U'1', U'1'},      {0xC4, 0xC4, 0xC4},
        {0xE4, 0xE4, 0xE4}, {0x130, 0x130, 0x130}, {0x131, 0x131, 0x131}, {0xFF21, 0xFF21, 0xFF21}};
    for (const auto& [c, lower, upper] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(text::ascii_lower(c), lower);
        EXPECT_EQ(text::ascii_upper(c), upper);
        EXPECT_EQ(text::ascii_lower(static_cast<wchar_t>(c)), static_cast<wchar_t>(lower));
        EXPECT_EQ(text::ascii_upper(static_cast<char16_t>(c)), static_cast<char16_t>(upper));
        EXPECT_EQ(text::ascii_letter(c), c < 0x80 && lower != upper);
    }
    // A byte of UTF-8 beyond ASCII stays as it is, whatever the sign of char.
    EXPECT_EQ(text::ascii_lower('\xC4'), '\xC4');
    EXPECT_EQ(text::ascii_upper('\xE4'), '\xE4');
    EXPECT_EQ(text::ascii_lower("C:\\Stra\xC3\x9F"
                                "E"),
              "c:\\stra\xC3\x9F"
              "e");
}

TEST(Text, Latin1FoldsAsEveryFileSystemAndLettersBeyondByTheirAlphabet) {
    const std::tuple<char32_t, char32_t, char32_t> cases[] = {
        // character, Latin-1 rule, a letter's upper case
        {U'a', U'A', U'A'},          {0xE0, 0xC0, 0xC0}, // a grave
        {0xFE, 0xDE, 0xDE},                              // thorn
        {0xFF, 0x178, 0x178},                            // y diaeresis: its capital lies beyond Latin-1
        {0xF7, 0xF7, 0xF7},                              // the division sign is no letter
        {0xDF, 0xDF, 0xDF},                              // sharp s has no single capital
        {0xB5, 0xB5, 0xB5},                              // micro sign
        {0xC4, 0xC4, 0xC4},                              // already upper case
        {0x161, 0x161, 0x160},                           // s caron: the file system's table, not the common rule
        {0x17E, 0x17E, 0x17D},                           // z caron
        {0x3C9, 0x3C9, 0x3A9},                           // omega
        {0x3C2, 0x3C2, 0x3A3},                           // final sigma
        {0x44F, 0x44F, 0x42F},                           // ya
        {0x131, 0x131, 0x131},                           // dotless i
        {0x1F600, 0x1F600, 0x1F600},
    };
    for (const auto& [c, latin1, letter] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(text::latin1_upper(c), latin1);
        EXPECT_EQ(text::upper_letter(c), letter);
        if (c < 0x10000) {
            EXPECT_EQ(text::latin1_upper(static_cast<char16_t>(c)), static_cast<char16_t>(latin1));
        }
    }
}
