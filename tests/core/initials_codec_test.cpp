// Initials file content: the reading rule and the saved bytes.
#include "core/initials_codec.h"
#include <gtest/gtest.h>

using namespace vk::initials_codec;

TEST(InitialsRead, WithoutFirstAndLastThreeCharacters) {
    struct Case {
        std::string content;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"\"AB\"\r\n", "AB"},
        {"\"\"\r\n", ""},
        {"", std::nullopt},
        {"\r\n", std::nullopt},
        {"abc", std::nullopt},
        {"ABCDEF", "BC"},
        {"\"A\"B\"\r\n", "A\"B"},
        {"\"J\xC3\xB6rg\"\r\n", "J\xC3\xB6rg"}, // counted in characters, not bytes
        {"\"ABCDEFG\"\r\n", "ABCDEFG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.content), c.expected) << c.content;
}

TEST(InitialsFormat, QuoteInitialsQuoteCrLf) {
    EXPECT_EQ(format("AB"), std::string("\x22\x41\x42\x22\x0D\x0A"));
    EXPECT_EQ(format(""), "\"\"\r\n");
    EXPECT_EQ(format("a\"b"), "\"a\"b\"\r\n");
    EXPECT_EQ(read(format("\xC3\x9C"
                          "x y")),
              "\xC3\x9C"
              "x y");
}

TEST(InitialsCut, ByCharacters) {
    EXPECT_EQ(cut("ABCDEFG", 4), "ABCD");
    EXPECT_EQ(cut("AB", 4), "AB");
    EXPECT_EQ(cut("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4", 4), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");
}
