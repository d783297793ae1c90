// Numbers, sizes and dates as every window shows them.
#include "core/shown.h"
#include <gtest/gtest.h>

using vk::Language;

TEST(Shown, MegabytesToATenthHalfUpInEachLanguage) {
    struct Case {
        std::uint64_t bytes;
        bool in_groups;
        const char *english, *german;
    };
    const Case cases[] = {
        {0, true, "0.0 MB", "0,0 MB"},
        {52428, true, "0.0 MB", "0,0 MB"}, // just under half a tenth
        {52429, true, "0.1 MB", "0,1 MB"}, // half a tenth and more: up
        {(3u << 20) - 1, false, "3.0 MB", "3,0 MB"},
        {std::uint64_t{1234} << 20, true, "1,234.0 MB", "1.234,0 MB"},
        {std::uint64_t{1234} << 20, false, "1234.0 MB", "1234,0 MB"},
        {(std::uint64_t{1234567} << 20) + (1u << 19), true, "1,234,567.5 MB", "1.234.567,5 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vk::shown::megabytes(c.bytes, Language::English, c.in_groups), c.english) << c.bytes;
        EXPECT_EQ(vk::shown::megabytes(c.bytes, Language::German, c.in_groups), c.german) << c.bytes;
    }
    EXPECT_EQ(vk::shown::grouped(999, Language::English), "999");
    EXPECT_EQ(vk::shown::grouped(3007, Language::German), "3.007");
}

TEST(Shown, DatesAsEachLanguageWritesThem) {
    EXPECT_EQ(vk::shown::date("2024-03-09", Language::German), "09.03.2024");
    EXPECT_EQ(vk::shown::date("2024-03-09", Language::English), "2024-03-09");
    EXPECT_EQ(vk::shown::date("2024-3-9", Language::German), "2024-3-9") << "not a record's date: as it is";
}
