// Backup records: what reads back and what counts as unknown.
#include "core/backup_record.h"
#include "core/text.h"
#include <gtest/gtest.h>

using namespace vk;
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
