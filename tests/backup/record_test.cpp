// The record step after a complete backup: the record beside the folder, its sequence one more than the stick's
// highest there, and the catalog keeping then chooses from.
#include "backup/record.h"
#include "core/error.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include "tests/support/hand_made.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;
using vk::test::hand_made_backup;
using vk::test::kHandMadeIdentity;

TEST(RecordStep, TheSequenceFollowsTheSticksHighestThereAndTheCatalogHoldsTheNewOne) {
    const std::string kNew = "+Vemokeep_2024-03-09_AB";
    struct Case {
        const char* what;
        // Runs after the stick has been read and the new folder made, so it can still change the
        // stick's volume and add older backups before the record step.
        std::function<void(AppHarness&, vk::test::UnlistableFolder&, vk::platform::Volume&)> prepare;
        bool written;
        std::uint64_t sequence;
        std::vector<std::string> catalog; // newest first
    };
    const Case cases[] = {
        {"the first there", [](AppHarness&, vk::test::UnlistableFolder&, vk::platform::Volume&) {}, true, 1, {kNew}},
        {"after the stick's highest, another stick's higher one aside",
         [](AppHarness& h, vk::test::UnlistableFolder&, vk::platform::Volume&) {
             // This stick has the sequences 4 and 2, and another identity has 9. The new record
             // must get 4 + 1 = 5, not 10, and x must not show up in the catalog.
             hand_made_backup(h, 'd', "b", 4);
             hand_made_backup(h, 'd', "a", 2);
             hand_made_backup(h, 'd', "x", 9, "FFEEDDCCBBAA99887766554433221100");
         },
         true,
         5,
         {kNew, "b", "a"}},
        {"the folder of the backups cannot be listed: no sequence is known, no record",
         [](AppHarness& h, vk::test::UnlistableFolder& files, vk::platform::Volume&) {
             // A backup with sequence 2 does exist here. Since the listing fails, numbering from 1
             // would clash with the order of what is there, so nothing may be written and the
             // catalog stays empty.
             hand_made_backup(h, 'd', "a", 2);
             files.refuse = true;
         },
         false,
         0,
         {}},
        {"the stick not ready: no record",
         [](AppHarness&, vk::test::UnlistableFolder&, vk::platform::Volume& stick) { stick.ready = false; },
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        // Wraps the harness's own files and takes their place in the system, so that a case can
        // make the listing fail while other access goes through.
        vk::test::UnlistableFolder files(*h.system.files);
        h.system.files = &files;
        auto stick = vk::backup::FoundDrive::read(*h.system.drives, *vk::Drive::of('e'));
        // The serial is set by hand to a known value, the one the written record is compared with
        // below.
        stick.volume.serial = vk::test::kHandMadeSerial;
        // The step under test comes after the copy, so the backup folder is made here. It can stay
        // empty because the counts are handed over in content.
        fs::create_directories(h.target / "+Vemokeep" / kNew);
        c.prepare(h, files, stick.volume);
        const vk::backup::Destination destination{*vk::Drive::of("d:"), "d:\\+Vemokeep", kNew};
        // The values reappear in the checks below: 3 files, 1 folder, 300 bytes, then the newest
        // time. The 64 characters have the length of a SHA-256 hash in hex.
        vk::backup::Content content{{3, 1, 300}, 133551234567890123ull, std::string(64, 'a')};
        const auto recorded = vk::backup::record(h.system, destination, stick, kHandMadeIdentity, content);
        EXPECT_EQ(recorded.written, c.written);
        const auto record =
            vk::backup_record::read(AppHarness::read(h.target / "+Vemokeep" / vk::backup_record::file_name(kNew)));
        // An assertion that stops the test, because the checks further down dereference the
        // record.
        ASSERT_EQ(record.has_value(), c.written);
        std::vector<std::string> catalog;
        for (const auto& backup : recorded.catalog.backups)
            catalog.push_back(backup.folder);
        EXPECT_EQ(catalog, c.catalog);
        // Without a record there is nothing to compare, and the sequence is not checked for such a
        // case.
        if (!c.written)
            continue;
        EXPECT_EQ(recorded.sequence, c.sequence);
        EXPECT_EQ(record->sequence, c.sequence);
        EXPECT_EQ(record->folder, kNew);
        EXPECT_EQ(record->identity, kHandMadeIdentity);
        EXPECT_EQ(record->serial, vk::test::kHandMadeSerial);
        EXPECT_EQ(record->label, "STICK");
        EXPECT_EQ(record->date, "2024-03-09");
        EXPECT_EQ(std::tie(record->files, record->folders, record->bytes, record->newest),
                  std::make_tuple(3ull, 1ull, 300ull, 133551234567890123ull));
        EXPECT_EQ(record->manifest, kNew + ".sha256");
        // The catalog entry must equal the record read back from the disk, field by field, not
        // just carry the same folder name.
        EXPECT_EQ(recorded.catalog.backups.front().record, *record) << "keeping chooses from what was written";
    }
}
