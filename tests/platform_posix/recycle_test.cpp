// The shell's delete on the drive folders: into the drive's Recycle Bin and back, and never destroyed unasked.
#include "tests/platform_posix/posix_fixture.h"
#include <map>

namespace vk::test {
namespace {

constexpr std::uint32_t kFoDelete = 3;
constexpr std::uint16_t kNoConfirmation = 0x10, kAllowUndo = 0x40, kNukeWarning = 0x4000;
constexpr std::uint16_t kPruneFlags = kAllowUndo | kNoConfirmation | kNukeWarning;

std::vector<std::string> names(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// d: has a Recycle Bin, e: (a stick) has none.
class Delete : public ::testing::Test {
  protected:
    Delete() {
        for (const char* folder : {"old1", "old2", "keep"})
            put(d / "+Vemokeep" / folder / "sub" / "file.txt", folder);
        put(d / "+Vemokeep" / "old1.ini", "record");
        put(e / "x.txt", "stick");
    }
    static platform::posix::Config config(const ScratchDir& scratch) {
        platform::posix::Config c;
        c.drives = {{'e', (scratch.native() / "e").string()}, {'d', (scratch.native() / "d").string()}};
        c.working_directory = "e:\\";
        c.program_folder = "e:\\";
        c.recycle_bins = {{'d', (scratch.native() / "d" / "bin").string()}};
        return c;
    }
    ScratchDir scratch;
    std::filesystem::path e = scratch.native() / "e";
    std::filesystem::path d = scratch.native() / "d";
    std::filesystem::path bin = d / "bin";
    platform::posix::PosixServices services{config(scratch)};
    platform::System system = services.system();
};

TEST_F(Delete, WithUndoGoesIntoTheDrivesRecycleBinAndCanBeRestored) {
    EXPECT_TRUE(system.shell->has_recycle_bin('D'));
    EXPECT_FALSE(system.shell->has_recycle_bin('e'));
    const auto outcome = system.shell->file_operation(
        0, kFoDelete, list({"d:\\+Vemokeep\\OLD1", "d:\\+Vemokeep\\old1.ini"}), list({}), kPruneFlags);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.any_aborted);
    EXPECT_EQ(names(d / "+Vemokeep"), (std::vector<std::string>{"keep", "old2"}));
    ASSERT_EQ(names(bin), (std::vector<std::string>{"I1", "I2", "R1", "R2"}));
    // Each info names where its entry came from, so the entry can go back there whole.
    for (const char* n : {"1", "2"}) {
        const std::string info = bytes(bin / (std::string("I") + n));
        const std::string original = info.substr(0, info.find('\n'));
        ASSERT_EQ(original.rfind("d:\\+Vemokeep\\old1", 0), 0u) << info;
        std::filesystem::rename(bin / (std::string("R") + n), d / "+Vemokeep" / original.substr(13));
    }
    EXPECT_EQ(bytes(d / "+Vemokeep" / "old1" / "sub" / "file.txt"), "old1");
    EXPECT_EQ(bytes(d / "+Vemokeep" / "old1.ini"), "record");
}

TEST_F(Delete, WhatCannotBeRecycledIsDestroyedOnlyWhenTheCallerWaivedEveryQuestion) {
    struct Case {
        const char* what;
        std::string from;
        std::uint16_t flags;
        bool gone;
        bool aborted;
    };
    const Case cases[] = {
        {"no Recycle Bin, nuke warning: nobody answers yes", "e:\\x.txt", kPruneFlags, false, true},
        {"no Recycle Bin, confirmation wanted", "e:\\x.txt", kAllowUndo, false, true},
        {"no Recycle Bin, no questions: destroyed", "e:\\x.txt", kAllowUndo | kNoConfirmation, true, false},
        {"without undo, confirmation wanted", "d:\\+Vemokeep\\old2", 0, false, true},
        {"without undo, no questions: destroyed, not recycled", "d:\\+Vemokeep\\old2", kNoConfirmation, true, false},
    };
    for (const Case& c : cases) {
        put(e / "x.txt", "stick");
        put(d / "+Vemokeep" / "old2" / "f", "2");
        const auto outcome = system.shell->file_operation(0, kFoDelete, list({c.from}), list({}), c.flags);
        EXPECT_EQ(outcome.any_aborted, c.aborted) << c.what;
        EXPECT_EQ(outcome.code != 0, c.aborted) << c.what;
        EXPECT_EQ(std::filesystem::exists(c.from[0] == 'e' ? e / "x.txt" : d / "+Vemokeep" / "old2"), !c.gone)
            << c.what;
        EXPECT_EQ(names(bin), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(Delete, ABadListDeletesNothing) {
    const std::string cases[] = {
        list({"d:\\+Vemokeep\\old1", "d:\\+Vemokeep\\missing"}),
        list({"d:\\+Vemokeep\\old1", "x:\\elsewhere"}),
        list({"d:\\+Vemokeep\\old1", "d:\\"}),
        list({}),
    };
    for (const std::string& from : cases) {
        EXPECT_NE(system.shell->file_operation(0, kFoDelete, from, list({}), kPruneFlags).code, 0);
        EXPECT_EQ(names(d / "+Vemokeep"), (std::vector<std::string>{"keep", "old1", "old1.ini", "old2"}));
        EXPECT_EQ(names(bin), std::vector<std::string>{});
    }
    // A pattern takes only what it matches.
    EXPECT_EQ(system.shell->file_operation(0, kFoDelete, list({"d:\\+Vemokeep\\old?"}), list({}), kPruneFlags).code, 0);
    EXPECT_EQ(names(d / "+Vemokeep"), (std::vector<std::string>{"keep", "old1.ini"}));
}

} // namespace
} // namespace vk::test
