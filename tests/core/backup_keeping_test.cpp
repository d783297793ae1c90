// Which of the stick's backups the keeping rule prunes: beyond the N newest of its catalog, oldest first.
#include "core/backup_keeping.h"
#include <gtest/gtest.h>

using namespace vk;
using backup_catalog::KnownBackup;

namespace {

// A backup of the stick, the `sequence`th on the target.
KnownBackup backup(const char* folder, std::uint64_t sequence, bool reparse = false) {
    KnownBackup b{folder, {}, reparse};
    b.record.folder = folder;
    b.record.sequence = sequence;
    return b;
}

} // namespace

TEST(BackupKeeping, PrunesTheOldestBeyondTheNewestN) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<KnownBackup> backups; // in any order: the catalog puts them newest first
        unsigned keep;
        Names pruned; // oldest first
    };
    const KnownBackup newest = backup("new", 9);
    const Case cases[] = {
        {"keep all", {backup("a", 1), backup("b", 2), newest}, 0, {}},
        {"fewer than N", {backup("a", 1), newest}, 3, {}},
        {"exactly N", {backup("a", 1), backup("b", 2), newest}, 3, {}},
        {"the lowest sequence first, whatever the name",
         {backup("z", 1), backup("b", 3), backup("a", 2), newest},
         2,
         {"z", "a"}},
        {"the same sequence: the name decides", {backup("b", 4), backup("a", 4), newest}, 2, {"a"}},
        {"keep 1 leaves the new one alone", {backup("a", 1), backup("b", 2), newest}, 1, {"a", "b"}},
        {"the new backup is never chosen, even with the lowest sequence",
         {backup("a", 5), backup("b", 6), backup("new", 1)},
         2,
         {"a"}},
        {"the new backup not among the stick's (no record of it): nothing", {backup("a", 1), backup("b", 2)}, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<KnownBackup> newest_first = c.backups;
        std::sort(newest_first.begin(), newest_first.end(), backup_catalog::newer);
        Names pruned;
        for (const auto& due : backup_keeping::to_prune(newest_first, "new", c.keep))
            pruned.push_back(due.folder);
        EXPECT_EQ(pruned, c.pruned) << c.what;
    }
    // A reparse point is due like any other, and says so: the run keeps it.
    const auto due = backup_keeping::to_prune({newest, backup("linked", 1, true)}, "new", 1);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_TRUE(due[0].reparse);
}
