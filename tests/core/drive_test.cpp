// A drive from a path or a letter, and a path written as the texts show it.
#include "core/drive.h"
#include <gtest/gtest.h>

TEST(Drive, APathsDriveAndHowTheTextsShowThePath) {
    struct Case {
        const char* path;
        const char* drive; // its root, or empty: on no drive
        const char* shown;
    };
    const Case cases[] = {
        {"e:\\Tools\\a.txt", "e:\\", "E:\\Tools\\a.txt"},
        {"D:\\", "d:\\", "D:\\"}, // either case names the drive
        {"d:", "d:\\", "D:"},
        {"e:x", "e:\\", "E:x"},                               // relative to the drive's own folder: still on it
        {"e", "", "e"},                                       // a folder named e, no drive
        {"Sub\\x", "", "Sub\\x"},                             // relative
        {"\\\\server\\share\\x", "", "\\\\server\\share\\x"}, // a network path
        {"1:\\x", "", "1:\\x"},
        {"\xC3\xA4:\\x", "", "\xC3\xA4:\\x"}, // no ASCII letter
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto drive = vk::Drive::of(c.path);
        EXPECT_EQ(drive ? drive->root() : "", c.drive) << c.path;
        EXPECT_EQ(vk::Drive::shown_path(c.path), c.shown) << c.path;
    }
    EXPECT_EQ(vk::Drive::of('E'), vk::Drive::of("e:")) << "a letter in either case";
    EXPECT_EQ(vk::Drive::of(':'), std::nullopt);
    EXPECT_EQ(vk::Drive::of('e')->shown(), "E:");
    EXPECT_EQ(vk::Drive::of('E')->path(), "e:");
}
