// The keeping step on its own: of the stick's catalog on a target, the backups beyond the newest N into the Recycle
// Bin, each with its record and manifest, and only while it still holds what its record says.
#include "backup/keep.h"
#include "tests/support/app_harness.h"
#include "tests/support/hand_made.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;
using vk::test::hand_made_backup;

// Each case gets a fresh harness with four backups of one stick (sequences 1 to 4) and one of
// another stick, changes them if it has to, reads the catalog and hands it to keep with the new
// backup as destination. The counters keep returns are checked first, then the disk: which folders
// are left, that record and manifest share their folder's fate, and which window owned the shell
// calls.
TEST(KeepStep, TheSticksBackupsBeyondTheNewestNGoWhileTheyHoldWhatTheirRecordsSay) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        unsigned keep;
        // Runs once backups and manifest are in place but before the catalog is read, so keep
        // meets the changed state. Empty when the case needs no change.
        std::function<void(AppHarness&)> prepare = {}; // done to the backups since they were made
        Names left;                                    // of the stick's backups, beside another stick's "x"
        vk::backup::Kept kept = {};
        char drive = 'd';
        bool no_identity = false;
    };
    // Backups due are counted before it is known whether they can go: four with keep 2 make two
    // due, and one found changed leaves changed 1 and recycled 1. No newer backup goes in its
    // stead, so three are left. A keep of 0 sets no limit.
    const Case cases[] = {
        {"all kept", 0, {}, {"a", "b", "c", "new"}},
        {"the last 2: the oldest two go", 2, {}, {"c", "new"}, {.due = 2, .recycled = 2}},
        {"the last 1: all but the new one", 1, {}, {"new"}, {.due = 3, .recycled = 3}},
        {"one written into since: it stays",
         2,
         [](AppHarness& h) { AppHarness::write(vk::test::keep_folder(h, 'd') / "a" / "new work.txt", "mine"); },
         {"a", "c", "new"},
         {.due = 2, .changed = 1, .recycled = 1}},
        {"one now a junction to where it was moved: it stays",
         2,
         [](AppHarness& h) {
             // Moved first, as the link needs the freed name. What lies behind the link is still
             // what the record says, so only the link itself can make b count as changed.
             fs::rename(vk::test::keep_folder(h, 'd') / "b", h.target / "moved");
             fs::create_directory_symlink(h.target / "moved", vk::test::keep_folder(h, 'd') / "b");
         },
         {"b", "c", "new"},
         {.due = 2, .changed = 1, .recycled = 1}},
        {"the shell moves nothing",
         2,
         [](AppHarness& h) {
             // The failing answer leaves both due backups in place: failed is set and recycled
             // stays 0.
             h.shell->answer = vk::platform::FileOpOutcome{0x78, false};
         },
         {"a", "b", "c", "new"},
         {.due = 2, .failed = true}},
        {"no Recycle Bin where they lie: they stay",
         2,
         {},
         {"a", "b", "c", "new"},
         {.due = 2, .no_recycle_bin = true},
         'c'},
        {"the stick without identity: none go", 2, {}, {"a", "b", "c", "new"}, {.no_identity = true}, 'd', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        for (const auto& [folder, sequence] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}, {"new", 4}})
            hand_made_backup(h, c.drive, folder, sequence);
        // Sequence 0 is below all the others, so x would be the first to go if identities were not
        // compared. With keep 1 the due count is 3, not 4.
        hand_made_backup(h, c.drive, "x", 0, "FFEEDDCCBBAA99887766554433221100");
        const vk::Drive drive = *vk::Drive::of(c.drive);
        const std::string parent = drive.path() + "\\+Vemokeep";
        // Lies beside folder a, not in it, so it does not make a count as changed.
        AppHarness::write(vk::test::keep_folder(h, c.drive) / "a.sha256", "the manifest of a\n");
        const vk::backup::StickKey stick{c.no_identity ? "" : vk::test::kHandMadeIdentity, vk::test::kHandMadeSerial};
        if (c.prepare)
            c.prepare(h);
        const auto catalog = vk::backup::read_catalog(*h.system.files, parent, stick);
        ASSERT_TRUE(catalog);
        const vk::backup::Destination destination{drive, parent, "new"};
        // The same for both drives, so the missing Recycle Bin of the 'c' case does not come from
        // here.
        const vk::backup::FoundDrive target{drive, {.ready = true, .file_system = "NTFS"}};
        const vk::backup::Kept kept = vk::backup::keep(h.system, 0x1234, destination, target, *catalog, c.keep);
        EXPECT_EQ(kept.no_identity, c.kept.no_identity);
        EXPECT_EQ(kept.due, c.kept.due);
        EXPECT_EQ(kept.changed, c.kept.changed);
        EXPECT_EQ(kept.recycled, c.kept.recycled);
        EXPECT_EQ(kept.no_recycle_bin, c.kept.no_recycle_bin);
        EXPECT_EQ(kept.failed, c.kept.failed);
        Names left;
        // Walked in the order the cases list their names, as the vectors are compared element by
        // element.
        for (const char* folder : {"a", "b", "c", "new"})
            if (fs::exists(vk::test::keep_folder(h, c.drive) / folder)) {
                left.push_back(folder);
                EXPECT_TRUE(fs::exists(vk::test::keep_folder(h, c.drive) / (std::string(folder) + ".ini"))) << folder;
            } else {
                EXPECT_FALSE(fs::exists(vk::test::keep_folder(h, c.drive) / (std::string(folder) + ".ini")))
                    << folder << "'s record goes with it";
            }
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(fs::exists(vk::test::keep_folder(h, c.drive) / "x")) << "another stick's backup stays";
        EXPECT_EQ(fs::exists(vk::test::keep_folder(h, c.drive) / "a.sha256"),
                  std::find(left.begin(), left.end(), "a") != left.end())
            << "the manifest goes with its backup";
        // Where the shell was not called, this loop checks nothing.
        for (const auto& call : h.shell->calls)
            EXPECT_EQ(call.owner, 0x1234u) << "the run's window owns the shell's dialogs";
    }
}
