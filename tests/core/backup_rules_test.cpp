// What a backup leaves out and what it refuses: names, path lengths in the backup, FAT's file size, free space.
#include "core/backup_rules.h"
#include <gtest/gtest.h>

namespace br = vk::backup_rules;

TEST(BackupRules, EntriesLeftOut) {
    struct Case {
        const char* name;
        bool onto_stick;
        bool left_out;
    };
    const Case cases[] = {
        {"System Volume Information", false, true},
        {"system volume information", false, true},
        {"$RECYCLE.BIN", false, true},
        {"$Recycle.Bin", true, true},
        {"+Vemokeep", true, true},
        {"+VEMOKEEP", true, true},
        {"+Vemokeep", false, false},
        {"+Vemokeep_2024-03-09", true, false},
        {"System Volume Information2", false, false},
        {"RECYCLER", false, false},
        {"+Vemo", true, false},
        {"", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(br::left_out(c.name, c.onto_stick), c.left_out) << c.name << " onto stick " << c.onto_stick;
}

TEST(BackupRules, PathLengthInTheBackupFileSizeOnFatAndFreeSpace) {
    const std::string folder = "d:\\+Vemokeep\\+Vemokeep_2024-03-09"; // 33 characters
    // 33 + 1 + 225 = 259: the longest file path the shell writes; a folder must leave room for an 8.3 name.
    const std::string name225(225, 'a'), name226(226, 'a'), name213(213, 'a'), name214(214, 'a');
    EXPECT_TRUE(br::path_fits(br::backup_path_length(folder, name225), false));
    EXPECT_FALSE(br::path_fits(br::backup_path_length(folder, name226), false));
    EXPECT_TRUE(br::path_fits(br::backup_path_length(folder, name213), true));
    EXPECT_FALSE(br::path_fits(br::backup_path_length(folder, name214), true));
    // Counted in UTF-16 units, as the system counts paths: a character beyond the BMP is two.
    const std::string smiley = "\xF0\x9F\x98\x80";
    EXPECT_TRUE(br::path_fits(br::backup_path_length(folder, std::string(223, 'a') + smiley), false));
    EXPECT_FALSE(br::path_fits(br::backup_path_length(folder, std::string(224, 'a') + smiley), false));

    struct Size {
        const char* file_system;
        std::uint64_t size;
        bool too_big;
    };
    const std::uint64_t four_gib = std::uint64_t{1} << 32;
    const Size sizes[] = {
        {"FAT32", four_gib - 1, false}, {"FAT32", four_gib, true},  {"fat", four_gib + 1, true},
        {"FAT16", four_gib, true},      {"exFAT", four_gib, false}, {"NTFS", four_gib * 3, false},
        {"", four_gib, false},
    };
    for (const Size& c : sizes)
        EXPECT_EQ(br::too_big_for(c.file_system, c.size), c.too_big) << c.file_system << " " << c.size;

    EXPECT_TRUE(br::fits_free_space(0, 0));
    EXPECT_TRUE(br::fits_free_space(1000, 1000));
    EXPECT_FALSE(br::fits_free_space(1001, 1000));
}

TEST(BackupRules, TimesKeptWithinTheTargetsGranularity) {
    constexpr std::uint64_t kSecond = 10'000'000, t = 133551234567890123ull;
    struct Case {
        const char* file_system;
        std::uint64_t copy;
        bool same;
    };
    const Case cases[] = {
        {"NTFS", t, true},
        {"NTFS", t + 1, false},
        {"ntfs", t - 1, false},
        {"FAT32", t + 2 * kSecond, true},
        {"FAT", t - 2 * kSecond + 1, true},
        {"FAT32", t + 2 * kSecond + 1, false},
        {"exFAT", t + kSecond / 100, true},
        {"exFAT", t + kSecond, false},
        {"", t - 2 * kSecond, true}, // a file system the program does not know: as coarse as FAT
        {"", t + 3 * kSecond, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vk::backup_rules::same_time(t, c.copy, c.file_system), c.same) << c.file_system << " " << c.copy;
}
