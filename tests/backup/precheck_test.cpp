// The check before the copy: what refuses a backup before anything is written.
#include "backup/precheck.h"
#include <gtest/gtest.h>

TEST(BackupPrecheck, RefusalsBeforeTheCopy) {
    // 2^32 bytes is one more than the largest file FAT32 can hold, 2^32 - 1, so the case sits
    // right on the boundary.
    const std::uint64_t four_gib = std::uint64_t{1} << 32;
    const std::string long_name(220, 'x'); // its folder in the backup: 33 + 1 + 9 + 220 = 263 units
    struct Case {
        const char* what;
        std::vector<vk::backup::Node> copied;
        vk::platform::Volume target;
        vk::backup::Why why;
        std::string path = {};
    };
    using vk::backup::Node;
    using vk::backup::Why;
    const vk::platform::Volume ntfs{.ready = true, .file_system = "NTFS", .free_bytes = 1u << 30};
    // With 16 GiB free, the 4 GiB file would fit by space alone, so only the file system can be
    // the reason for the refusal.
    const vk::platform::Volume fat{.ready = true, .file_system = "FAT32", .free_bytes = four_gib * 4};
    const Node big{{"film.mkv", "", false, four_gib}, {}};
    // The file inside has a longer path still, yet the expected refusal names the folder above it,
    // the outermost entry that is too long.
    const Node deep{{"Projekte", "", true, 0}, {{{long_name, "", true, 0}, {{{"x.txt", "", false, 1}, {}}}}}};
    // The volume with exactly 4 GiB free must still take the 4 GiB file. In the last case 600 +
    // 500 = 1100 MiB meet 1024 MiB free: neither file is too big alone, so the one inside folder b
    // has to be counted in. Cases without a path expect an empty one.
    const Case cases[] = {
        {"all fits", {Node{{"a.txt", "", false, 100}, {}}}, ntfs, Why::None},
        {"not ready", {}, vk::platform::Volume{}, Why::NotReady},
        {"a path too long, named by its place on the stick",
         {deep},
         ntfs,
         Why::PathTooLong,
         "e:\\Projekte\\" + long_name},
        {"4 GiB onto FAT32", {big}, fat, Why::TooBigForFat, "e:\\film.mkv"},
        {"4 GiB onto NTFS with room",
         {big},
         vk::platform::Volume{.ready = true, .file_system = "NTFS", .free_bytes = four_gib},
         Why::None},
        {"more than the free space",
         {Node{{"a", "", false, 600u << 20}, {}}, Node{{"b", "", true, 0}, {{{"c", "", false, 500u << 20}, {}}}}},
         ntfs,
         Why::NoSpace},
    };
    for (const Case& c : cases) {
        const auto reason = vk::backup::precheck(c.copied, "e:\\", "d:\\+Vemokeep\\+Vemokeep_2024-03-09",
                                                 {*vk::Drive::of("d:"), c.target});
        // No refusal comes back as an empty optional, which is mapped to Why::None so that one
        // comparison serves both outcomes.
        EXPECT_EQ(reason ? reason->why : Why::None, c.why) << c.what;
        if (reason) {
            EXPECT_EQ(reason->path, c.path) << c.what;
        }
    }
}
