// Stepping through UTF-8 and converting to and from UTF-16.
#include "core/utf8.h"
#include <gtest/gtest.h>

namespace utf8 = vk::utf8;

TEST(Utf8, EachCharacterAndEachIllFormedByteIsOneStep) {
    struct Case {
        const char* bytes;
        char32_t code_point;
        std::size_t length;
        bool valid;
    };
    const Case cases[] = {
        {"A", U'A', 1, true},
        {"\xC3\xA4", 0xE4, 2, true},
        {"\xE6\x97\xA5", 0x65E5, 3, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"\x80", 0xFFFD, 1, false},     // a stray continuation byte
        {"\xC3", 0xFFFD, 1, false},     // cut at the end
        {"\xE6\x97", 0xFFFD, 1, false}, // cut at the end
        {"\xC3"
         "A",
         0xFFFD, 1, false},                     // cut by the next character
        {"\xC0\x80", 0xFFFD, 1, false},         // overlong
        {"\xE0\x80\xAF", 0xFFFD, 1, false},     // overlong
        {"\xED\xA0\x80", 0xFFFD, 1, false},     // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false}, // beyond U+10FFFF
        {"\xFF", 0xFFFD, 1, false},
    };
    for (const Case& c : cases) {
        const utf8::Char got = utf8::decode(c.bytes, 0);
        EXPECT_EQ(got.code_point, c.code_point) << c.bytes;
        EXPECT_EQ(got.length, c.length) << c.bytes;
        EXPECT_EQ(got.valid, c.valid) << c.bytes;
    }
}

TEST(Utf8, CountsAndCutsByCharacters) {
    const std::string mixed = "a\xC3\xA4\xE6\x97\xA5\xF0\x9F\x98\x80"; // four characters, ten bytes
    EXPECT_EQ(utf8::count(mixed), 4u);
    EXPECT_EQ(utf8::first(mixed, 2), "a\xC3\xA4");
    EXPECT_EQ(utf8::first(mixed, 9), mixed);
    EXPECT_EQ(utf8::first(mixed, 0), "");
    EXPECT_EQ(utf8::count("ab\xE6\x97"), 4u); // each byte of a cut sequence counts
    EXPECT_EQ(utf8::first("\xE6\x97"
                          "b",
                          1),
              "\xE6");
    EXPECT_EQ(utf8::utf16_length(mixed), 5u); // beyond the BMP takes two units
    EXPECT_EQ(utf8::utf16_length("a\xC3"), 2u);
}

TEST(Utf8, ConvertsToUtf16AndBack) {
    const std::string mixed = "a\xC3\xA4\xE6\x97\xA5\xF0\x9F\x98\x80";
    EXPECT_EQ(utf8::to_utf16(mixed), u"a\u00E4\u65E5\U0001F600");
    EXPECT_EQ(utf8::from_utf16(utf8::to_utf16(mixed)), mixed);
    EXPECT_EQ(utf8::to_utf16("a\xE6\x97"
                             "b"),
              u"a\uFFFD\uFFFDb");
    EXPECT_EQ(utf8::from_utf16(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx"); // a lone surrogate
    EXPECT_EQ(utf8::from_utf16(std::u16string{0xDE00}), "\xEF\xBF\xBD");
}

TEST(Utf8, AppendsUtf16ToWhatIsThereAndSplitsCodePointsIntoUnits) {
    std::string out = "x";
    utf8::append_utf16(out, std::u16string_view(u"\u00E4\U0001F600"));
    utf8::append_utf16(out, std::u16string_view(u"\xDC00y")); // a lone low surrogate
    EXPECT_EQ(out, "x\xC3\xA4\xF0\x9F\x98\x80\xEF\xBF\xBDy");

    const std::pair<char32_t, std::u16string> cases[] = {
        {U'A', u"A"}, {0xFFFF, u"\xFFFF"}, {0x10000, u"\xD800\xDC00"}, {0x10FFFF, u"\xDBFF\xDFFF"}};
    for (const auto& [code_point, units] : cases) {
        const utf8::Utf16Units got = utf8::utf16_units(code_point);
        EXPECT_EQ(std::u16string(got.begin(), got.end()), units) << static_cast<unsigned>(code_point);
    }
}
