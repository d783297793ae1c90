// Backup records: what reads back, what counts as unknown, and which backups the keeping rule prunes.
#include "core/backup_keeping.h"
#include "core/backup_record.h"
#include "core/text.h"
#include <gtest/gtest.h>

using namespace vk;
using backup_keeping::Candidate;
using backup_record::Record;

namespace {

const std::string kIdentity = "00112233445566778899AABBCCDDEEFF";

Record sample(std::string folder = "+Vemokeep_2024-03-09", std::string time = "10:15:03.250",
              std::uint64_t sequence = 7) {
    const std::string folder_name = folder;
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
            .manifest = folder_name + ".sha256",
            .manifest_sha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08",
            .program = "+Vemokeep v1.0.1.9",
            .linking = std::nullopt};
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

TEST(BackupRecord, ReadsBackWhatItWrote) {
    const std::string text = backup_record::write(sample());
    EXPECT_NE(text.find("StickSerial=1A2B-3C4D\r\n"), std::string::npos);
    EXPECT_NE(text.find("Complete=yes\r\n"), std::string::npos);
    EXPECT_EQ(backup_record::read(text), sample());
    // An editor's line ends, a trailing blank line and an added comment change nothing.
    std::string unix_ends;
    for (char c : text)
        if (c != '\r')
            unix_ends += c;
    EXPECT_EQ(backup_record::read(unix_ends + "\n; looked at\n"), sample());
    Record empty_label = sample();
    empty_label.label.clear();
    EXPECT_EQ(backup_record::read(backup_record::write(empty_label)), empty_label);
    EXPECT_EQ(backup_record::file_name("+Vemokeep_2024-03-09_AB"), "+Vemokeep_2024-03-09_AB.ini");
    // Any label and name, whatever the ANSI code page holds, behind the byte order mark a UTF-8 file starts with.
    Record wide = sample("+Vemokeep_2024-03-09_\xC5\x81\xC3\x93");
    wide.label = "\xC5\x81\xC3\x93"
                 "DZ \xE2\x82\xAC \xF0\x9F\x93\x80";
    EXPECT_EQ(backup_record::read("\xEF\xBB\xBF" + backup_record::write(wide)), wide);
    // A write-protected stick gets a record without identity.
    Record anonymous = sample();
    anonymous.identity.clear();
    EXPECT_EQ(backup_record::read(backup_record::write(anonymous)), anonymous);
}

TEST(BackupRecord, ALinkedBackupSaysHowManyFilesItLinkedCopiedAndProtected) {
    Record linked = sample();
    linked.linking = Record::Linking{.linked = 10, .copied = 2, .protected_files = 12};
    const std::string text = backup_record::write(linked);
    EXPECT_NE(text.find("Bytes=123456789012\r\nLinked=10\r\nCopied=2\r\nProtected=12\r\nNewest="), std::string::npos)
        << text;
    EXPECT_EQ(backup_record::read(text), linked);
    // Without linking, the form of the record is the one before it.
    EXPECT_EQ(backup_record::write(sample()).find("Linked="), std::string::npos);
    // The first version with linking wrote no protected count: none of its files counts as protected.
    const std::string first_version = "[+Vemokeep backup]\r\nFolder=+Vemokeep_2024-03-09\r\nDate=2024-03-09\r\n"
                                      "Time=10:15:03.250\r\nSequence=7\r\nStickIdentity=" +
                                      kIdentity +
                                      "\r\nStickSerial=1A2B-3C4D\r\nStickLabel=STICK\r\nFiles=12\r\nFolders=3\r\n"
                                      "Bytes=123456789012\r\nLinked=10\r\nCopied=2\r\nNewest=133551234567890123\r\n"
                                      "Manifest=+Vemokeep_2024-03-09.sha256\r\nManifestSHA256=9f86d081884c7d659a2feaa0"
                                      "c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\r\nProgram=+Vemokeep v1.0.1.9\r\n"
                                      "Complete=yes\r\nEncoding=UTF-8\r\nCheck=FBCE317A\r\n";
    const auto earlier = backup_record::read(first_version);
    ASSERT_TRUE(earlier) << "the check of the first linking form changed";
    EXPECT_EQ(earlier->linking, (Record::Linking{.linked = 10, .copied = 2, .protected_files = 0}));
    // Counts that do not add up to the files (more, fewer, or so many that their sum wraps round to them), more
    // protected than there are, or a key left out, are no record.
    for (const auto& counts :
         {Record::Linking{.linked = 10, .copied = 3}, Record::Linking{.linked = 10, .copied = 1},
          Record::Linking{.linked = ~std::uint64_t{0}, .copied = 13}, Record::Linking{10, 2, 13}}) {
        Record wrong = sample();
        wrong.linking = counts;
        EXPECT_FALSE(backup_record::read(backup_record::write(wrong)))
            << counts.linked << " " << counts.copied << " " << counts.protected_files;
    }
    EXPECT_FALSE(backup_record::read(replaced(text, "Copied=2\r\n", "")));
    EXPECT_FALSE(backup_record::read(replaced(text, "Linked=10", "Linked=9")));
    EXPECT_FALSE(backup_record::read(replaced(text, "Protected=12", "Protected=11")));
}

TEST(BackupRecord, EmptyFoldersFollowTheCheckAsLinesEarlierReadersPassOver) {
    Record with = sample();
    with.empty_folders = {"empty", "photos/2026/none", "; odd = name"};
    const std::string text = backup_record::write(with);
    EXPECT_EQ(backup_record::read(text), with);
    // What a reader of an earlier version takes of it, passing over comment lines, is the record without them:
    // the same values under the same check.
    const std::string without = backup_record::write(sample());
    EXPECT_EQ(text.substr(0, without.size()), without);
    for (std::string_view rest = std::string_view(text).substr(without.size()); !rest.empty();) {
        const std::string_view line = vk::text::take_line(rest);
        EXPECT_TRUE(line.empty() || line.front() == ';') << line;
    }
    // The list is no value: edited, it leaves the record valid, and the folder count tells the check.
    EXPECT_EQ(backup_record::read(replaced(text, "=empty\r\n", "=other\r\n"))->empty_folders,
              (std::vector<std::string>{"other", "photos/2026/none", "; odd = name"}));
    EXPECT_EQ(backup_record::read(text + "; looked at\r\n"), with) << "a comment of the user's is no folder";
}

TEST(BackupRecord, EarlierRecordsReadWithoutIdentityOrSequence) {
    const std::string earlier = "[+Vemokeep backup]\r\nFolder=+Vemokeep_2022-01-02\r\nDate=2022-01-02\r\n"
                                "Time=10:15:03.250\r\nStickSerial=1A2B-3C4D\r\nStickLabel=STICK\r\nFiles=3007\r\n"
                                "Folders=41\r\nBytes=265289728\r\nProgram=+Vemokeep v1.0.1.9\r\nComplete=yes\r\n"
                                "Check=FBB6CFD7\r\n";
    const auto record = backup_record::read(earlier);
    ASSERT_TRUE(record) << "the check of the earlier form changed";
    EXPECT_EQ(record->folder, "+Vemokeep_2022-01-02");
    EXPECT_EQ(record->sequence, 0u);
    EXPECT_EQ(record->identity, "");
    EXPECT_EQ(record->files, 3007u);
}

TEST(BackupRecord, DamagedEditedForeignOrMissingIsUnknown) {
    const std::string good = backup_record::write(sample());
    const std::string check_line = good.substr(good.find("Check="));
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"missing", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"check line lost", good.substr(0, good.find("Check="))},
        {"a count edited", replaced(good, "Files=12", "Files=13")},
        {"the serial edited to another stick", replaced(good, "1A2B-3C4D", "1A2B-3C4E")},
        {"the label edited", replaced(good, "StickLabel=STICK", "StickLabel=STICK2")},
        {"the folder edited", replaced(good, "Folder=+Vemokeep_2024-03-09", "Folder=+Vemokeep_2024-03-08")},
        {"the check edited", replaced(good, check_line.substr(0, 8), "Check=00")},
        {"a value padded", replaced(good, "Bytes=", "Bytes= ")},
        {"a line added", replaced(good, "Complete=yes", "Extra=1\r\nComplete=yes")},
        {"the sequence edited", replaced(good, "Sequence=7", "Sequence=1")},
        {"the identity edited", replaced(good, kIdentity, "10112233445566778899AABBCCDDEEFF")},
        {"the newest time edited", replaced(good, "Newest=1", "Newest=2")},
        {"the manifest's hash edited", replaced(good, "ManifestSHA256=9f", "ManifestSHA256=8f")},
        {"too large to be one", good + std::string(backup_record::kMaxBytes, ';')},
        {"a line doubled", replaced(good, "Files=12\r\n", "Files=12\r\nFiles=12\r\n")},
        {"something after the check", good + "Files=12\r\n"},
        {"another section", replaced(good, "[+Vemokeep backup]", "[Hauptform]")},
        {"a settings file", "[Hauptform]\r\nDrive1=3\r\n"},
        {"binary garbage", std::string("\x00\xFF[+Vemokeep backup]\x01", 22)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(backup_record::read(c.text)) << c.what;

    // Values that are not what this program writes, even with a matching check.
    struct Bad {
        const char* what;
        Record record;
    };
    Record not_complete_folder = sample("..\\elsewhere");
    Record bad_time = sample("+Vemokeep_2024-03-09", "10:15");
    Record bad_date = sample();
    bad_date.date = "09.03.2024";
    Record other_manifest = sample();
    other_manifest.manifest = "+Vemokeep_2024-03-08.sha256";
    Record short_hash = sample();
    short_hash.manifest_sha256.pop_back();
    Record hash_without_manifest = sample();
    hash_without_manifest.manifest.clear();
    for (const Bad& b :
         {Bad{"folder leaves +Vemokeep", not_complete_folder}, Bad{"time without seconds", bad_time},
          Bad{"date in another form", bad_date}, Bad{"another folder's manifest", other_manifest},
          Bad{"a manifest hash cut short", short_hash}, Bad{"a hash without its manifest", hash_without_manifest}})
        EXPECT_FALSE(backup_record::read(backup_record::write(b.record))) << b.what;
    EXPECT_FALSE(backup_record::read(replaced(good, "Complete=yes", "Complete=no"))) << "not complete";
}

TEST(BackupRecord, SerialIsTwiceFourUpperCaseHexDigitsAroundADash) {
    EXPECT_EQ(backup_record::serial_text(0x1A2B3C4D), "1A2B-3C4D");
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"1A2B-3C4D", 0x1A2B3C4D},   {"0000-0000", 0},
        {"FFFF-FFFF", 0xFFFFFFFF},   {"1a2b-3c4d", std::nullopt},
        {"1A2B-3c4d", std::nullopt}, {"1A2B3C4D", std::nullopt},
        {"1A2B-3C4", std::nullopt},  {"1A2B_3C4D", std::nullopt},
        {"1A2B-3C4G", std::nullopt}, {" A2B-3C4D", std::nullopt},
        {"+A2B-3C4D", std::nullopt}, {"1A2B-3C4D0", std::nullopt},
    };
    for (const auto& [text, serial] : cases)
        EXPECT_EQ(backup_record::serial_from_text(text), serial) << text;
}

TEST(BackupKeeping, PrunesOnlyThisSticksOldestRecordedBackupsBySequence) {
    const backup_keeping::Stick stick{kIdentity, 0x1A2B3C4D};
    // A backup of this stick made as the `sequence`th on this target, on a day whose clock said `time`.
    const auto own = [](const char* folder, std::uint64_t sequence, const char* time = "10:00:00.000") {
        return Candidate{folder, backup_record::write(sample(folder, time, sequence))};
    };
    const auto changed = [&](const char* folder, std::uint64_t sequence, void (*edit)(Record&)) {
        Record r = sample(folder, "10:00:00.000", sequence);
        edit(r);
        return Candidate{folder, backup_record::write(r)};
    };
    const Candidate newest = own("new", 9);
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        unsigned keep;
        Names pruned;
    };
    const Case cases[] = {
        {"keep all", {own("a", 1), own("b", 2), newest}, 0, {}},
        {"fewer than N", {own("a", 1), newest}, 3, {}},
        {"exactly N", {own("a", 1), own("b", 2), newest}, 3, {}},
        {"the lowest sequence first, whatever name or clock says",
         {own("z", 1, "23:00:00.000"), own("b", 3, "01:00:00.000"), own("a", 2, "22:00:00.000"), newest},
         2,
         {"z", "a"}},
        {"a clock that ran ahead holds no place", {own("ahead", 2, "23:59:59.999"), own("b", 3), newest}, 2, {"ahead"}},
        {"the same sequence: the name decides", {own("b", 4), own("a", 4), newest}, 2, {"a"}},
        {"keep 1 leaves the new one alone", {own("a", 1), own("b", 2), newest}, 1, {"a", "b"}},
        {"another stick of the same serial and label is never counted",
         {changed("x", 1, [](Record& r) { r.identity = "FFEEDDCCBBAA99887766554433221100"; }), own("a", 2), newest},
         2,
         {}},
        {"these files copied onto another stick (another serial)",
         {changed("x", 1, [](Record& r) { r.serial = 0x11112222; }), own("a", 2), newest},
         2,
         {}},
        {"a record of an earlier version (no identity) is never pruned",
         {changed("old", 0, [](Record& r) { r.identity.clear(); }), own("a", 2), newest},
         1,
         {"a"}},
        {"a relabelled stick is the same stick",
         {changed("relabelled", 1, [](Record& r) { r.label = "OTHER"; }), newest},
         1,
         {"relabelled"}},
        {"folders without a record are never counted", {{"plain", std::nullopt}, own("a", 2), newest}, 2, {}},
        {"a record naming another folder is not that folder's",
         {Candidate{"copied", backup_record::write(sample("a", "10:00:00.000", 1))}, own("a", 2), newest},
         1,
         {"a"}},
        {"a folder whose name differs from its record's only in case is not its folder",
         {Candidate{"+VEMOKEEP_2024-03-09", backup_record::write(sample("+Vemokeep_2024-03-09", "10:00:00.000", 1))},
          newest},
         1,
         {}},
        {"an edited record is unknown",
         {Candidate{"a", replaced(backup_record::write(sample("a", "10:00:00.000", 1)), "Files=12", "Files=1")},
          own("b", 2), newest},
         1,
         {"b"}},
        {"the new backup is never chosen, even with the lowest sequence",
         {own("a", 5), own("b", 6), own("new", 1)},
         2,
         {"a"}},
        {"no valid record of the new backup: nothing", {own("a", 1), {"new", std::nullopt}}, 1, {}},
        {"the new backup recorded for another stick: nothing",
         {own("a", 1), changed("new", 9, [](Record& r) { r.identity = "FFEEDDCCBBAA99887766554433221100"; })},
         1,
         {}},
    };
    for (const Case& c : cases) {
        Names pruned;
        for (const auto& due : backup_keeping::to_prune(c.candidates, stick, "new", c.keep))
            pruned.push_back(due.folder);
        EXPECT_EQ(pruned, c.pruned) << c.what;
    }

    // A stick without identity knows no backup as its own.
    EXPECT_TRUE(backup_keeping::to_prune({own("a", 1), newest}, {"", 0x1A2B3C4D}, "new", 1).empty());
    // A reparse point is due like any other, and says so: the run keeps it.
    Candidate linked = own("linked", 1);
    linked.reparse = true;
    const auto due = backup_keeping::to_prune({linked, newest}, stick, "new", 1);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_TRUE(due[0].reparse);
}

TEST(BackupKeeping, SequenceFollowsThisSticksHighestOnTheTarget) {
    const backup_keeping::Stick stick{kIdentity, 0x1A2B3C4D};
    Record other = sample("other", "10:00:00.000", 50);
    other.identity = "FFEEDDCCBBAA99887766554433221100";
    EXPECT_EQ(backup_keeping::next_sequence({}, stick), 1u);
    EXPECT_EQ(backup_keeping::next_sequence({{"a", backup_record::write(sample("a", "10:00:00.000", 4))},
                                             {"b", backup_record::write(sample("b", "10:00:00.000", 2))},
                                             {"other", backup_record::write(other)},
                                             {"plain", std::nullopt}},
                                            stick),
              5u);
}

TEST(BackupKeeping, UnchangedOnlyWhenTheFolderHoldsExactlyItsRecord) {
    constexpr std::uint64_t kSecond = 10'000'000, kHour = 3600 * kSecond;
    const Record r = sample();
    const backup_keeping::Found same{.files = r.files, .folders = r.folders, .bytes = r.bytes, .newest = r.newest};
    struct Case {
        const char* what;
        const char* file_system;
        void (*edit)(backup_keeping::Found&);
        bool unchanged;
    };
    const Case cases[] = {
        {"as recorded", "NTFS", [](backup_keeping::Found&) {}, true},
        {"as recorded on FAT", "FAT32", [](backup_keeping::Found&) {}, true},
        {"a file added", "NTFS", [](backup_keeping::Found& f) { ++f.files; }, false},
        {"a folder removed", "NTFS", [](backup_keeping::Found& f) { --f.folders; }, false},
        {"bytes changed", "NTFS", [](backup_keeping::Found& f) { ++f.bytes; }, false},
        {"a file written since", "NTFS", [](backup_keeping::Found& f) { f.newest += kSecond; }, false},
        {"the newest file set back", "NTFS", [](backup_keeping::Found& f) { f.newest -= kSecond; }, false},
        {"the newest file set back on FAT", "FAT32", [](backup_keeping::Found& f) { f.newest -= 2 * kSecond; }, false},
        {"a reparse point inside", "NTFS", [](backup_keeping::Found& f) { f.reparse = true; }, false},
        // FAT keeps local time: after a change of daylight saving every time reads an hour off.
        {"an hour later on FAT32", "FAT32", [](backup_keeping::Found& f) { f.newest += kHour; }, true},
        {"an hour earlier on FAT", "FAT", [](backup_keeping::Found& f) { f.newest -= kHour; }, true},
        {"an hour and FAT's two seconds", "FAT16", [](backup_keeping::Found& f) { f.newest += kHour + 2 * kSecond; },
         true},
        {"an hour and three seconds on FAT", "FAT32", [](backup_keeping::Found& f) { f.newest -= kHour + 3 * kSecond; },
         false},
        {"two hours on FAT", "FAT32", [](backup_keeping::Found& f) { f.newest += 2 * kHour; }, false},
        {"an hour, and a file added, on FAT", "FAT32",
         [](backup_keeping::Found& f) {
             f.newest += kHour;
             ++f.files;
         },
         false},
        {"an hour on NTFS", "NTFS", [](backup_keeping::Found& f) { f.newest += kHour; }, false},
        {"an hour on exFAT, whose times carry their offset", "exFAT",
         [](backup_keeping::Found& f) { f.newest += kHour; }, false},
    };
    for (const Case& c : cases) {
        backup_keeping::Found found = same;
        c.edit(found);
        EXPECT_EQ(backup_keeping::unchanged(r, found, c.file_system), c.unchanged) << c.what;
    }
}
