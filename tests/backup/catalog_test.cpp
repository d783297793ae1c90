// The stick's catalog on a drive: which folders of its +Vemokeep are the stick's backups, newest first, and whether
// each still holds what its record says; and this stick as its backups name it.
#include "backup/catalog.h"
#include "core/error.h"
#include "core/own_folder.h"
#include "core/stick_identity.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include "tests/support/hand_made.h"
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using vk::backup::StickKey;
using vk::test::AppHarness;
using vk::test::hand_made_backup;
using vk::test::kHandMadeIdentity;
using vk::test::kHandMadeSerial;

namespace {

// Checks how a stick's backups are found on a drive and how the stick itself is recognised, on
// scratch drives laid out by hand. The first test writes folders and records, reads the catalog
// through a wrapper that can refuse a listing, and compares both the order of the backups and
// which of them still match their records. The second covers the ways to get no backups, and uses
// the wrapper's count to show that nothing was listed. The third writes an identity file and asks
// whether the stick is known by it.
const StickKey kStick{kHandMadeIdentity, kHandMadeSerial};

// The build's files, with some folders' listing refused and every listing counted.
class Refusing : public vk::test::ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    // Compared as exact text, so a path must be spelled here just as the catalog asks for it.
    std::set<std::string> refused;
    int listings = 0;
    using Files::list_folder;
    std::vector<vk::platform::FolderEntry> list_folder(std::string_view p, ShortNames s) override {
        // Counted before the refusal, so a listing that throws is counted too.
        ++listings;
        if (refused.contains(std::string(p)))
            throw vk::Error("cannot list");
        return real_.list_folder(p, s);
    }
};

} // namespace

TEST(Catalog, TheSticksBackupsNewestFirstAndWhichStillHoldWhatTheirRecordsSay) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(AppHarness&, Refusing&)> prepare;
        Names newest_first;
        // A part of newest_first in the same order, because the loop below asks about the backups
        // as they are listed.
        Names as_recorded;
    };
    const Case cases[] = {
        {"by sequence, whatever the names say",
         [](AppHarness& h, Refusing&) {
             // Written in the order 1, 3, 2, so neither the order of writing (c, a, b) nor the
             // names sorted backwards (c, b, a) would give the expected a, b, c.
             hand_made_backup(h, 'd', "c", 1);
             hand_made_backup(h, 'd', "a", 3);
             hand_made_backup(h, 'd', "b", 2);
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"one sequence twice: the folder whose name sorts later first",
         [](AppHarness& h, Refusing&) {
             // b and a share sequence 2, so the name decides between them. c comes last with
             // sequence 1, although its name sorts latest.
             hand_made_backup(h, 'd', "b", 2);
             hand_made_backup(h, 'd', "c", 1);
             hand_made_backup(h, 'd', "a", 2);
         },
         {"b", "a", "c"},
         {"b", "a", "c"}},
        {"another stick's, one of another serial, a folder without a record and a record without a folder are not its",
         [](AppHarness& h, Refusing&) {
             // x, y and gone have higher sequences than a, so one let in by mistake would be
             // listed ahead of it.
             hand_made_backup(h, 'd', "x", 5, "FFEEDDCCBBAA99887766554433221100");
             hand_made_backup(h, 'd', "y", 6, kHandMadeIdentity, kHandMadeSerial + 1);
             hand_made_backup(h, 'd', "gone", 7);
             fs::remove_all(vk::test::keep_folder(h, 'd') / "gone");
             AppHarness::write(vk::test::keep_folder(h, 'd') / "plain" / "a.txt", "plain");
             hand_made_backup(h, 'd', "a", 1);
         },
         {"a"},
         {"a"}},
        {"the newest written into since: listed, not as recorded",
         [](AppHarness& h, Refusing&) {
             hand_made_backup(h, 'd', "a", 1);
             hand_made_backup(h, 'd', "b", 2);
             AppHarness::write(vk::test::keep_folder(h, 'd') / "b" / "new work.txt", "saved into the backup");
         },
         {"b", "a"},
         {"a"}},
        {"the newest now a junction to where it was moved: listed, never as recorded",
         [](AppHarness& h, Refusing&) {
             hand_made_backup(h, 'd', "a", 1);
             hand_made_backup(h, 'd', "b", 2);
             const fs::path keep = vk::test::keep_folder(h, 'd');
             // Moved away first, because the link needs the name. The same files can still be
             // reached through the link, so comparing contents alone would find nothing changed.
             fs::rename(keep / "b", h.target / "moved");
             fs::create_directory_symlink(h.target / "moved", keep / "b");
         },
         {"b", "a"},
         {"a"}},
        {"a folder below the newest that cannot be listed: not as recorded",
         [](AppHarness& h, Refusing& files) {
             hand_made_backup(h, 'd', "a", 1);
             hand_made_backup(h, 'd', "b", 2);
             fs::create_directories(vk::test::keep_folder(h, 'd') / "b" / "Sub");
             auto record = vk::backup_record::read(AppHarness::read(vk::test::keep_folder(h, 'd') / "b.ini"));
             ASSERT_TRUE(record);
             // Sub is counted in the record, so the extra folder is not itself a difference and
             // the refused listing is what decides.
             record->folders = 1;
             vk::test::write_record(h, 'd', *record);
             files.refused = {"d:\\+Vemokeep\\b\\Sub"};
         },
         {"b", "a"},
         {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        // read_catalog takes the files as an argument, so the wrapper need not be put into
        // h.system here.
        Refusing files(*h.system.files);
        c.prepare(h, files);
        const auto catalog = vk::backup::read_catalog(files, "d:\\+Vemokeep", kStick);
        ASSERT_TRUE(catalog);
        Names newest_first, as_recorded;
        for (const auto& backup : catalog->backups) {
            newest_first.push_back(backup.folder);
            EXPECT_EQ(catalog->path(backup), "d:\\+Vemokeep\\" + backup.folder);
            if (catalog->as_recorded(files, backup, "NTFS"))
                as_recorded.push_back(backup.folder);
        }
        EXPECT_EQ(newest_first, c.newest_first);
        EXPECT_EQ(as_recorded, c.as_recorded);
    }
}

TEST(Catalog, NothingIsKnownWithoutTheFolderOrTheIdentity) {
    AppHarness h;
    Refusing files(*h.system.files);
    hand_made_backup(h, 'd', "a", 1);
    // stick_backups takes the whole system, so here the wrapper goes into it. It was bound to the
    // real files before this, so it does not forward to itself.
    h.system.files = &files;
    EXPECT_FALSE(vk::backup::read_catalog(files, "c:\\+Vemokeep", kStick)) << "no +Vemokeep there";
    // Taken after the lookup on c:, so listings made by that one do not count against the next
    // call.
    const int before = files.listings;
    EXPECT_TRUE(vk::backup::stick_backups(h.system, *vk::Drive::of("d:"), {"", kHandMadeSerial}).backups.empty());
    EXPECT_EQ(files.listings, before) << "a stick without identity reads nothing";
    // The same drive gives one backup once the identity is there, so the empty result above came
    // from the missing identity.
    EXPECT_EQ(vk::backup::stick_backups(h.system, *vk::Drive::of("d:"), kStick).backups.size(), 1u);
}

TEST(Catalog, ThisStickIsTheIdentityItHasForItsSerial) {
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> prepare;
        bool known;
    };
    const auto write_identity = [](AppHarness& h, std::uint32_t serial) {
        // The random part is one fixed byte repeated, so the test does not depend on chance.
        const auto identity = vk::stick_identity::make(std::string(vk::stick_identity::kRandomBytes, '\x2A'), serial);
        AppHarness::write(h.stick / vk::own_folder::file(vk::stick_identity::kFileName),
                          vk::stick_identity::write(identity));
    };
    const Case cases[] = {
        {"none yet", [](AppHarness&) {}, false},
        {"made for its serial",
         [&](AppHarness& h) { write_identity(h, h.system.drives->volume(*vk::Drive::of('e')).serial); }, true},
        {"made for another serial: its files copied from another stick",
         [&](AppHarness& h) { write_identity(h, h.system.drives->volume(*vk::Drive::of('e')).serial + 1); }, false},
        {"the program's folder not on a drive",
         [&](AppHarness& h) {
             // This identity does fit the serial, so the share as program folder is what leaves
             // the stick unknown.
             write_identity(h, h.system.drives->volume(*vk::Drive::of('e')).serial);
             h.configure([](auto& config) { config.program_folder = "\\\\server\\share"; });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        c.prepare(h);
        const StickKey stick = vk::backup::this_stick(h.system);
        // An unknown stick shows as an empty identity, not as an error.
        EXPECT_EQ(!stick.identity.empty(), c.known);
        if (c.known) {
            EXPECT_EQ(stick.identity.size(), 32u);
            EXPECT_EQ(stick.serial, h.system.drives->volume(*vk::Drive::of('e')).serial);
        }
    }
}
