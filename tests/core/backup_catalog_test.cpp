// A stick's catalog without the disk: which folders hold its backups, newest first, the sequence its next record
// takes, and whether a folder still holds what its record says.
#include "core/backup_catalog.h"
#include <gtest/gtest.h>

using namespace vk;
using backup_catalog::Candidate;
using backup_record::Record;

namespace {

// Tries the catalog's rules on candidates held in memory, each a folder name with the text of its
// record, if it has one. The first table checks which of them own_backups keeps for a stick, in
// what order, and which number next_sequence then gives. The second alters the totals found in a
// folder and checks when they still count as unchanged on a given file system. The records start
// from record_of, which matches kStick, and the cases depart from there.
const std::string kIdentity = "00112233445566778899AABBCCDDEEFF";
// A record must agree in both identity and serial to belong to this stick. Cases below change each
// of them alone.
const backup_catalog::StickKey kStick{kIdentity, 0x1A2B3C4D};

// Date, totals and label are the same for each call, so the order of the results can come only
// from what is passed in. The named initialisers must follow the order in which Record declares
// its fields.
Record record_of(std::string folder, std::uint64_t sequence, std::string time = "10:00:00.000") {
    return {.folder = std::move(folder),
            .date = "2024-03-09",
            .time = std::move(time),
            .sequence = sequence,
            .identity = kIdentity,
            .serial = 0x1A2B3C4D,
            .label = "STICK",
            .files = 12,
            .folders = 3,
            .bytes = 123456789012ull,
            .newest = 133551234567890123ull,
            .manifest = {},
            .manifest_sha256 = {},
            .program = "+Vemokeep v1.0.1.9",
            .linking = std::nullopt};
}

// A backup of this stick made as the `sequence`th on this target, on a day whose clock said `time`.
Candidate own(const char* folder, std::uint64_t sequence, const char* time = "10:00:00.000") {
    // The record goes through its written text, so the catalog has to read it back as it would one
    // from a file.
    return {folder, backup_record::write(record_of(folder, sequence, time))};
}

// The edit comes before the writing, so the text is a valid record with another value. `edit` is a
// plain function pointer and takes only lambdas without captures.
Candidate changed(const char* folder, std::uint64_t sequence, void (*edit)(Record&)) {
    Record r = record_of(folder, sequence);
    edit(r);
    return {folder, backup_record::write(r)};
}

} // namespace

TEST(BackupCatalog, TheSticksOwnBackupsNewestFirst) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        Names newest_first;
        // One more than the highest sequence among the backups kept, and 1 if there are none. A
        // foreign record with 9 beside an own one with 2 gives 3, not 10.
        std::uint64_t next_sequence;
    };
    Candidate linked = own("linked", 3);
    linked.reparse = true;
    std::string edited = backup_record::write(record_of("edited", 5));
    // Changes the count from 12 to 1 in the finished text, unlike changed() above. The record is
    // then refused as a whole; had it counted, its 5 would have made the next sequence 6 instead
    // of 3.
    edited.replace(edited.find("Files=12"), 8, "Files=1");
    const Case cases[] = {
        {"none", {}, {}, 1},
        {"the highest sequence first, whatever name or clock says",
         {own("z", 1, "23:00:00.000"), own("b", 3, "01:00:00.000"), own("a", 2, "22:00:00.000")},
         {"b", "a", "z"},
         4},
        {"one sequence twice: the later name is the newer",
         {own("b", 4), own("c", 4), own("a", 4)},
         {"c", "b", "a"},
         5},
        {"another stick of the same serial and label is not its",
         {changed("x", 9, [](Record& r) { r.identity = "FFEEDDCCBBAA99887766554433221100"; }), own("a", 2)},
         {"a"},
         3},
        {"these files copied onto another stick (another serial)",
         {changed("x", 9, [](Record& r) { r.serial = 0x11112222; }), own("a", 2)},
         {"a"},
         3},
        {"a record of an earlier version (no identity) is no one's",
         {changed("old", 0, [](Record& r) { r.identity.clear(); }), own("a", 2)},
         {"a"},
         3},
        {"a relabelled stick is the same stick",
         {changed("relabelled", 1, [](Record& r) { r.label = "OTHER"; })},
         {"relabelled"},
         2},
        {"a folder without a record", {{"plain", std::nullopt}, own("a", 2)}, {"a"}, 3},
        {"a record naming another folder is not that folder's",
         {Candidate{"copied", backup_record::write(record_of("a", 7))}, own("a", 2)},
         {"a"},
         3},
        {"a folder whose name differs from its record's only in case is not its folder",
         {Candidate{"+VEMOKEEP_2024-03-09", backup_record::write(record_of("+Vemokeep_2024-03-09", 1))}},
         {},
         1},
        {"an edited record is unknown", {Candidate{"edited", edited}, own("b", 2)}, {"b"}, 3},
        {"a junction is among them, and says so", {own("a", 2), linked}, {"linked", "a"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto backups = backup_catalog::own_backups(c.candidates, kStick);
        Names names;
        for (const auto& backup : backups) {
            names.push_back(backup.folder);
            EXPECT_EQ(backup.record.folder, backup.folder);
            // Only the junction carries the mark. It is kept in the list and its sequence counts,
            // so the caller has to look at this flag.
            EXPECT_EQ(backup.reparse, backup.folder == "linked");
        }
        EXPECT_EQ(names, c.newest_first);
        EXPECT_EQ(backup_catalog::next_sequence(backups), c.next_sequence);
    }
    // The serial agrees here, which is not enough by itself.
    EXPECT_TRUE(backup_catalog::own_backups({own("a", 1)}, {"", 0x1A2B3C4D}).empty())
        << "a stick without identity knows no backup as its own";
}

TEST(BackupCatalog, UnchangedOnlyWhenTheFolderHoldsExactlyItsRecord) {
    // Times are counted in steps of 100 nanoseconds, ten million to the second.
    constexpr std::uint64_t kSecond = 10'000'000, kHour = 3600 * kSecond;
    const Record r = record_of("+Vemokeep_2024-03-09", 7);
    // Takes its totals from the record itself, so each case differs from it only by its own edit.
    const backup_catalog::Found same{.files = r.files, .folders = r.folders, .bytes = r.bytes, .newest = r.newest};
    struct Case {
        const char* what;
        const char* file_system;
        void (*edit)(backup_catalog::Found&);
        bool unchanged;
    };
    // On FAT, FAT16 and FAT32 the newest time may be the recorded one or about an hour off, with
    // two seconds to spare. So 3,602 seconds later passes, while 3,603 earlier and 7,200 later do
    // not. Two seconds without the hour fail as well, and NTFS and exFAT get no such allowance.
    const Case cases[] = {
        {"as recorded", "NTFS", [](backup_catalog::Found&) {}, true},
        {"as recorded on FAT", "FAT32", [](backup_catalog::Found&) {}, true},
        {"a file added", "NTFS", [](backup_catalog::Found& f) { ++f.files; }, false},
        {"a folder removed", "NTFS", [](backup_catalog::Found& f) { --f.folders; }, false},
        {"bytes changed", "NTFS", [](backup_catalog::Found& f) { ++f.bytes; }, false},
        {"a file written since", "NTFS", [](backup_catalog::Found& f) { f.newest += kSecond; }, false},
        {"the newest file set back", "NTFS", [](backup_catalog::Found& f) { f.newest -= kSecond; }, false},
        {"the newest file set back on FAT", "FAT32", [](backup_catalog::Found& f) { f.newest -= 2 * kSecond; }, false},
        {"a reparse point inside", "NTFS", [](backup_catalog::Found& f) { f.reparse = true; }, false},
        // FAT keeps local time: after a change of daylight saving every time reads an hour off.
        {"an hour later on FAT32", "FAT32", [](backup_catalog::Found& f) { f.newest += kHour; }, true},
        {"an hour earlier on FAT", "FAT", [](backup_catalog::Found& f) { f.newest -= kHour; }, true},
        {"an hour and FAT's two seconds", "FAT16", [](backup_catalog::Found& f) { f.newest += kHour + 2 * kSecond; },
         true},
        {"an hour and three seconds on FAT", "FAT32", [](backup_catalog::Found& f) { f.newest -= kHour + 3 * kSecond; },
         false},
        {"two hours on FAT", "FAT32", [](backup_catalog::Found& f) { f.newest += 2 * kHour; }, false},
        {"an hour, and a file added, on FAT", "FAT32",
         [](backup_catalog::Found& f) {
             // The hour is forgiven, but the allowance covers the time alone: one file more still
             // makes the folder a changed one.
             f.newest += kHour;
             ++f.files;
         },
         false},
        {"an hour on NTFS", "NTFS", [](backup_catalog::Found& f) { f.newest += kHour; }, false},
        {"an hour on exFAT, whose times carry their offset", "exFAT",
         [](backup_catalog::Found& f) { f.newest += kHour; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so no edit carries over into the next.
        backup_catalog::Found found = same;
        c.edit(found);
        EXPECT_EQ(backup_catalog::unchanged(r, found, c.file_system), c.unchanged) << c.what;
    }
}
