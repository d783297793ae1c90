// Which stick files a repeat backup may share with the earlier one: sizes, times, FAT's local times, attributes.
#include "core/backup_linking.h"
#include <gtest/gtest.h>

namespace bl = vk::backup_linking;

TEST(BackupLinking, SameSizeAndTimeAsTheEarlierCopy) {
    constexpr std::uint64_t kSecond = 10'000'000, kHour = 3600 * kSecond, t = 133'000'000'000'000'000;
    struct Case {
        const char* what;
        bl::Seen stick, copy;
        const char* stick_fs;
        const char* target_fs;
        bool linked;
        bool copy_protected = false;
    };
    const auto with = [](bl::Seen seen, bool hidden, bool system, bool readonly) {
        seen.hidden = hidden;
        seen.system = system;
        seen.readonly = readonly;
        return seen;
    };
    const Case cases[] = {
        {"the same size and time", {10, t}, {10, t}, "NTFS", "NTFS", true},
        {"another size", {11, t}, {10, t}, "NTFS", "NTFS", false},
        {"an empty file now", {0, t}, {10, t}, "FAT32", "NTFS", false},
        {"written since, same size", {10, t + kSecond}, {10, t}, "NTFS", "NTFS", false},
        {"a tick apart on NTFS", {10, t + 1}, {10, t}, "NTFS", "NTFS", false},
        {"within FAT's two seconds on a FAT target", {10, t + 2 * kSecond}, {10, t}, "FAT32", "FAT32", true},
        {"past them", {10, t + 2 * kSecond + 1}, {10, t}, "FAT32", "FAT32", false},
        {"an hour later on a FAT stick", {10, t + kHour}, {10, t}, "FAT32", "NTFS", true},
        {"an hour earlier on a FAT stick", {10, t - kHour}, {10, t}, "FAT", "NTFS", true},
        {"an hour and a second on a FAT stick", {10, t + kHour + kSecond}, {10, t}, "FAT32", "NTFS", false},
        {"two hours on a FAT stick", {10, t + 2 * kHour}, {10, t}, "FAT32", "NTFS", false},
        {"an hour, another size", {12, t + kHour}, {10, t}, "FAT32", "NTFS", false},
        {"an hour on an exFAT stick: its times carry their offset", {10, t + kHour}, {10, t}, "exFAT", "NTFS", false},
        {"an hour on an NTFS stick", {10, t + kHour}, {10, t}, "NTFS", "NTFS", false},
        {"two seconds later from a FAT stick onto NTFS, which keeps the time exactly", {10, t + 2 * kSecond},
         {10, t}, "FAT32", "NTFS", false},
        {"hidden since", with({10, t}, true, false, false), {10, t}, "NTFS", "NTFS", false},
        {"no longer system", {10, t}, with({10, t}, false, true, false), "NTFS", "NTFS", false},
        {"read-only since", with({10, t}, false, false, true), {10, t}, "NTFS", "NTFS", false},
        {"read-only since, the copy protected but writable", with({10, t}, false, false, true), {10, t}, "NTFS",
         "NTFS", false, true},
        {"both hidden and read-only", with({10, t}, true, false, true), with({10, t}, true, false, true), "NTFS",
         "NTFS", true},
        {"the copy read-only, not protected", {10, t}, with({10, t}, false, false, true), "NTFS", "NTFS", false},
        {"the copy read-only by its protection", {10, t}, with({10, t}, false, false, true), "NTFS", "NTFS", true,
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bl::looks_unchanged(c.stick, c.copy, c.stick_fs, c.target_fs, c.copy_protected), c.linked)
            << c.what;
}
