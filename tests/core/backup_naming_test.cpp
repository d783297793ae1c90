// Backup folder names: the date stamp, the naming table and the choice of the first free name.
#include "core/backup_naming.h"
#include "core/error.h"
#include <gtest/gtest.h>
#include <set>

using namespace vk::naming;

TEST(DateStamp, YearMonthDayFromTheDateItself) {
    EXPECT_EQ(date_stamp(2024, 3, 9), "2024-03-09");
    EXPECT_EQ(date_stamp(2026, 12, 22), "2026-12-22");
    EXPECT_EQ(date_stamp(999, 1, 1), "0999-01-01");
}

TEST(Naming, PiecesJoinWithNothingBetween) {
    const std::string base = base_name("e:", "2024-03-09");
    EXPECT_EQ(base, "e:\\+Vemokeep\\+Vemokeep_2024-03-09");
    EXPECT_EQ(initials_name(base, "AB"), "e:\\+Vemokeep\\+Vemokeep_2024-03-09_AB");
    EXPECT_EQ(initials_name(base, ""), "e:\\+Vemokeep\\+Vemokeep_2024-03-09_");
    EXPECT_EQ(numbered_name(base, "AB", 1), "e:\\+Vemokeep\\+Vemokeep_2024-03-09_AB_1");
    EXPECT_EQ(numbered_name(base, "", 1), "e:\\+Vemokeep\\+Vemokeep_2024-03-09_1");
    EXPECT_EQ(numbered_name(base, "", 12), "e:\\+Vemokeep\\+Vemokeep_2024-03-09_12");
}

TEST(Naming, InitialsCannotLeaveTheBackupFolder) {
    EXPECT_EQ(path_safe("AB"), "AB");
    EXPECT_EQ(path_safe("..\\x"), ".._x");
    EXPECT_EQ(path_safe("a/b:"), "a_b_");
    EXPECT_EQ(path_safe("*?\"<>|"), "______");
    EXPECT_EQ(path_safe(std::string("a\tb\x7f", 4)), "a_b_");
    EXPECT_EQ(path_safe("J\xC3\xB6"), "J\xC3\xB6"); // non-ASCII letters stay
}

TEST(Naming, InitialsEndAsWindowsStoresTheName) {
    // Windows drops trailing blanks and dots from a name it makes: a name that keeps them is not the folder.
    EXPECT_EQ(path_safe("AB "), "AB");
    EXPECT_EQ(path_safe("AB."), "AB");
    EXPECT_EQ(path_safe("A. . "), "A");
    EXPECT_EQ(path_safe(" .."), "");
    EXPECT_EQ(path_safe(" AB"), " AB");
    EXPECT_EQ(path_safe("A.B"), "A.B");
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(choose_destination("d:", "2024-03-09", path_safe("AB "), none), "d:\\+Vemokeep\\+Vemokeep_2024-03-09_AB");
    EXPECT_EQ(choose_destination("d:", "2024-03-09", path_safe(". "), none), "d:\\+Vemokeep\\+Vemokeep_2024-03-09");
}

namespace {

struct Disk {
    std::set<std::string> existing;
    std::set<std::string> failing;
    std::vector<std::string> asked;
    bool operator()(const std::string& path) {
        asked.push_back(path);
        if (failing.count(path))
            throw vk::Error("drive not ready");
        return existing.count(path) > 0;
    }
};

const std::string B = "e:\\+Vemokeep\\+Vemokeep_2024-03-09";

} // namespace

TEST(ChooseDestination, Table) {
    struct Case {
        const char* what;
        std::string initials;
        std::set<std::string> existing;
        std::set<std::string> failing;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing yet, no initials", "", {}, {}, B},
        {"nothing yet, initials", "AB", {}, {}, B + "_AB"},
        {"base exists", "", {B}, {}, B + "_1"},
        {"base and _1 exist", "", {B, B + "_1"}, {}, B + "_2"},
        {"base from a run without initials", "AB", {B}, {}, B + "_AB_1"},
        {"initials name exists, base missing", "AB", {B + "_AB"}, {}, B + "_AB_1"},
        {"gap is filled first", "", {B, B + "_2", B + "_3"}, {}, B + "_1"},
        {"an entry named base_ numbers", "", {B + "_"}, {}, B + "_1"},
        {"a failing first probe counts as existing", "", {}, {B}, B + "_1"},
        {"a failing second probe counts as existing", "AB", {}, {B + "_AB"}, B + "_AB_1"},
        {"a failing numbered probe is skipped", "", {B}, {B + "_1"}, B + "_2"},
    };
    for (const Case& c : cases) {
        Disk disk{c.existing, c.failing, {}};
        const auto chosen = choose_destination("e:", "2024-03-09", c.initials, std::ref(disk));
        ASSERT_TRUE(chosen) << c.what;
        EXPECT_EQ(*chosen, c.expected) << c.what;
    }
}

TEST(ChooseDestination, ProbesBaseThenInitialsNameAlways) {
    Disk disk;
    choose_destination("e:", "2024-03-09", "AB", std::ref(disk));
    EXPECT_EQ(disk.asked, (std::vector<std::string>{B, B + "_AB"}));
}

TEST(ChooseDestination, EndsWhenProbesKeepFailing) {
    int asked = 0;
    const auto gone = [&](const std::string&) -> bool {
        ++asked;
        throw vk::Error("drive gone");
    };
    EXPECT_FALSE(choose_destination("e:", "2024-03-09", "", gone));
    EXPECT_EQ(asked, 2 + static_cast<int>(kMaxFailedProbes));
}

TEST(ChooseDestination, ManyExistingNamesAreNotAFailure) {
    Disk disk;
    disk.existing.insert(B);
    for (int i = 1; i <= 1500; ++i)
        disk.existing.insert(B + "_" + std::to_string(i));
    EXPECT_EQ(choose_destination("e:", "2024-03-09", "", std::ref(disk)), B + "_1501");
}
