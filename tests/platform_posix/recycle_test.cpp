// The shell's delete on the drive folders: into the drive's Recycle Bin and back, and never destroyed unasked.
#include "tests/platform_posix/posix_fixture.h"
#include <map>
#include <sys/stat.h>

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

TEST_F(Delete, TheRecycleBinIsAskedOfTheDriveThatReallyHoldsThePath) {
    // d:\linked is e's folder, e:\tod d's, e:\outside a folder beside d's whose name begins like it; d:\inner
    // is drive f, which has no Recycle Bin.
    std::filesystem::create_directories(e / "backups" / "b1");
    std::filesystem::create_directory_symlink(e / "backups", d / "linked");
    std::filesystem::create_directory_symlink(d / "+Vemokeep", e / "tod");
    std::filesystem::create_directories(scratch.native() / "dd" / "y");
    std::filesystem::create_directory_symlink(scratch.native() / "dd", e / "outside");
    std::filesystem::create_directories(d / "inner" / "x");
    auto with_f = config(scratch);
    with_f.drives['f'] = (d / "inner").string();
    platform::posix::PosixServices services_f{with_f};

    const std::pair<const char*, bool> cases[] = {
        {"d:\\+Vemokeep\\old1", true},
        {"D:\\+VEMOKEEP\\OLD1.INI", true},
        {"d:\\", true},
        {"e:\\x.txt", false},
        {"d:\\+Vemokeep\\missing", false},
        {"q:\\", false},
        {"d:\\linked\\b1", false},
        {"e:\\tod\\old1", true},
        {"e:\\outside\\y", false},
        {"d:\\inner\\x", false},
        {"f:\\x", false},
    };
    for (const auto& [path, has] : cases)
        EXPECT_EQ(services_f.system().shell->has_recycle_bin(path), has) << path;
    EXPECT_TRUE(system.shell->has_recycle_bin("d:\\inner\\x")) << "without drive f, d's own folder";

    // The delete keeps to the same rule: e's folder seen through d is not recycled into d's bin.
    const auto outcome = system.shell->file_operation(0, kFoDelete, list({"d:\\linked\\b1"}), list({}), kPruneFlags);
    EXPECT_TRUE(outcome.any_aborted);
    EXPECT_TRUE(std::filesystem::exists(e / "backups" / "b1"));
    EXPECT_EQ(names(bin), std::vector<std::string>{});
}

TEST(RecycleBin, AFileSystemMountedBelowTheDrivesFolderHasNone) {
    struct stat root {
    }, proc{}, etc{};
    ASSERT_EQ(::stat("/", &root), 0);
    ASSERT_EQ(::stat("/proc", &proc), 0);
    ASSERT_EQ(::stat("/etc", &etc), 0);
    if (proc.st_dev == root.st_dev || etc.st_dev != root.st_dev)
        GTEST_SKIP() << "needs /proc mounted and /etc on the root file system";
    ScratchDir scratch;
    platform::posix::Config config;
    config.drives = {{'r', "/"}};
    config.working_directory = "r:\\";
    config.program_folder = "r:\\";
    config.recycle_bins = {{'r', (scratch.native() / "bin").string()}};
    platform::posix::PosixServices services{config};
    EXPECT_TRUE(services.system().shell->has_recycle_bin("r:\\etc"));
    EXPECT_FALSE(services.system().shell->has_recycle_bin("r:\\proc\\self"));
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
