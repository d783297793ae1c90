// What changed between two backups, from their manifests and listings; and the days between two record dates.
#include "core/backup_changes.h"
#include <gtest/gtest.h>

namespace bc = vk::backup_changes;
using bc::Mark;

TEST(BackupChanges, FromTwoManifestsAndListings) {
    constexpr std::uint64_t t = 133'000'000'000'000'000;
    const std::vector<bc::File> before = {
        {"a.txt", "aa", 5, t},    {"b.txt", "bb", 5, t},    {"c.txt", "cc", 5, t},
        {"gone.txt", "gg", 1, t}, {"plan.txt", "pp", 3, t}, {"Sub/d.txt", "dd", 4, t},
    };
    struct Case {
        const char* what;
        std::vector<bc::File> after;
        std::vector<bc::Change> list;
        bc::Summary summary;
    };
    const Case cases[] = {
        {"nothing changed", before, {}, {}},
        {"one of each",
         {{"a.txt", "aa", 5, t},
          {"b.txt", "b2", 6, t + 10},
          {"c.txt", "c2", 5, t},
          {"new.txt", "nn", 1, t},
          {"plan.txt", "pp", 3, t},
          {"Sub/d.txt", "dd", 4, t}},
         {{"b.txt", Mark::Changed},
          {"c.txt", Mark::ContentOnly},
          {"gone.txt", Mark::Removed},
          {"new.txt", Mark::Added}},
         {1, 2, 1}},
        {"the same size, another time: changed, not content only",
         {{"a.txt", "a2", 5, t + 1},
          {"b.txt", "bb", 5, t},
          {"c.txt", "cc", 5, t},
          {"gone.txt", "gg", 1, t},
          {"plan.txt", "pp", 3, t},
          {"Sub/d.txt", "dd", 4, t}},
         {{"a.txt", Mark::Changed}},
         {0, 1, 0}},
        {"a name changed only in case: one removed, one added",
         {{"a.txt", "aa", 5, t},
          {"b.txt", "bb", 5, t},
          {"c.txt", "cc", 5, t},
          {"gone.txt", "gg", 1, t},
          {"Plan.txt", "pp", 3, t},
          {"Sub/d.txt", "dd", 4, t}},
         {{"Plan.txt", Mark::Added}, {"plan.txt", Mark::Removed}},
         {1, 0, 1}},
        {"everything gone",
         {},
         {{"Sub/d.txt", Mark::Removed},
          {"a.txt", Mark::Removed},
          {"b.txt", Mark::Removed},
          {"c.txt", Mark::Removed},
          {"gone.txt", Mark::Removed},
          {"plan.txt", Mark::Removed}},
         {0, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bc::Changes changes = bc::compare(before, c.after);
        EXPECT_EQ(changes.list, c.list);
        EXPECT_EQ(changes.summary, c.summary);
    }
    EXPECT_EQ(bc::summary_text({12, 3, 1}), "+12 ~3 \u22121");
}

TEST(BackupChanges, DaysBetweenRecordDates) {
    struct Case {
        const char* from;
        const char* to;
        long days;
    };
    const Case cases[] = {
        {"2026-11-02", "2027-01-02", 61},    {"2026-12-31", "2027-01-01", 1}, {"2024-02-28", "2024-03-01", 2},
        {"2023-02-28", "2023-03-01", 1},     {"2000-01-01", "2000-01-01", 0}, {"2027-01-02", "2026-11-02", -61},
        {"1999-12-31", "2100-03-01", 36585},
    };
    for (const Case& c : cases) {
        bc::Day from, to;
        ASSERT_TRUE(bc::read_date(c.from, from) && bc::read_date(c.to, to)) << c.from << " " << c.to;
        EXPECT_EQ(bc::days_between(from, to), c.days) << c.from << " to " << c.to;
    }
    bc::Day day;
    for (const char* bad : {"", "2026-13-01", "2026-1-01", "2026/01/01", "20a6-01-01", "2026-01-00"})
        EXPECT_FALSE(bc::read_date(bad, day)) << bad;
}
