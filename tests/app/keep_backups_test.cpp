// Records of complete backups and keeping the last N, headless on real files with the target's Recycle Bin.
#include "core/backup_record.h"
#include "core/error.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using vk::test::AppHarness;

namespace {

const std::string kDated = "+Vemokeep_2024-03-09";
constexpr const char* kEnglish = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
const std::vector<std::string> kNotTheSettings{"+Vemo/+Vemokeep/+Vemo.ini"};
const std::uint32_t kStickSerial = 0x5EA10000u | 'e'; // the posix drives' serial of an unconfigured volume

struct KeepBackups : ::testing::Test {
    AppHarness h;
    fs::path keep_folder = h.target / "+Vemokeep";
    void SetUp() override {
        AppHarness::write(h.stick / "notes.txt", "hello\r\n");
        AppHarness::write(h.stick / "photos" / "a.jpg", std::string("\xFF\xD8\x00\x01", 4));
        fs::create_directories(h.stick / "empty");
        AppHarness::write(h.settings(), kEnglish);
    }
    vk::forms::Control& c(const char* name) { return h.form("Hauptform").control(name); }

    void choose(const char* option) {
        h.start();
        c("mnuSicherungen").click();
        h.form("frmBackups").control(option).click();
        h.form("frmBackups").request_close();
        h.close_main();
    }
    // One run of the program: a backup onto `drive`; the completion view's line about older backups.
    std::string back_up(const char* drive = "d:") {
        h.start();
        c("Drive1").set_drive(*vk::Drive::of(drive));
        c("Command1").click();
        std::string line = c("Label4").visible() ? c("Label4").text() : "";
        outcome = c("Label3").text();
        h.close_main();
        return line;
    }
    std::string outcome; // the completion message of the last run
    std::vector<std::string> entries(const fs::path& folder) const {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<unsigned> delete_calls() const {
        std::vector<unsigned> flags;
        for (const auto& call : h.shell->calls)
            if (call.func == 3)
                flags.push_back(call.flags);
        return flags;
    }
};

} // namespace

TEST_F(KeepBackups, EveryCompleteBackupGetsARecordBesideIt) {
    // The stick is the program's drive, whatever the working directory.
    h.configure([](auto& config) { config.working_directory = "c:\\"; });
    EXPECT_EQ(back_up(), "");
    const auto record = vk::backup_record::read(AppHarness::read(keep_folder / (kDated + ".ini")));
    ASSERT_TRUE(record) << AppHarness::read(keep_folder / (kDated + ".ini"));
    EXPECT_EQ(record->folder, kDated);
    EXPECT_EQ(record->date, "2024-03-09");
    EXPECT_EQ(record->serial, kStickSerial);
    EXPECT_EQ(record->label, "STICK");
    // photos, empty, +Vemo and +Vemo/+Vemokeep, and every file below them as the backup holds it.
    EXPECT_EQ(record->folders, 4u);
    std::uint64_t files = 0, bytes = 0;
    for (const auto& [path, content] : vk::test::snapshot(keep_folder / kDated))
        if (path.back() != '/') {
            ++files;
            bytes += content.size();
        }
    EXPECT_EQ(record->files, files);
    EXPECT_EQ(record->bytes, bytes);
    EXPECT_GE(files, 3u) << "notes.txt, a.jpg and the settings at least";
    EXPECT_EQ(record->program, "+Vemokeep v1.0.1.9");
    // The backup holds the stick's content and nothing else.
    EXPECT_EQ(vk::test::snapshot(keep_folder / kDated, kNotTheSettings), vk::test::snapshot(h.stick, kNotTheSettings));
    // Keeping all is the default: later runs prune nothing and never call the shell's delete.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(back_up(), "");
    EXPECT_EQ(entries(keep_folder).size(), 12u) << "four backups, each with its record and manifest";
    EXPECT_TRUE(delete_calls().empty());
    EXPECT_EQ(AppHarness::read(h.settings()).find("frmBackups"), std::string::npos) << "nothing chosen, nothing stored";
}

TEST_F(KeepBackups, TheLastThreeLeaveThreeAndTheOldestGoesToTheRecycleBin) {
    for (int run = 0; run < 3; ++run)
        back_up();
    // Another stick's backups, a folder without a record and one whose record was edited are never touched.
    vk::backup_record::Record other;
    other.folder = "+Vemokeep_2020-01-01";
    other.date = "2020-01-01";
    other.time = "08:00:00.000";
    other.sequence = 1;
    other.identity = "FFEEDDCCBBAA99887766554433221100";
    other.serial = 0x12345678;
    other.label = "STICK";
    other.program = "+Vemokeep v1.0.1.9";
    AppHarness::write(keep_folder / other.folder / "theirs.txt", "other stick");
    AppHarness::write(keep_folder / (other.folder + ".ini"), vk::backup_record::write(other));
    AppHarness::write(keep_folder / "+Vemokeep_2020-01-02" / "plain.txt", "no record");
    vk::backup_record::Record edited = other;
    edited.folder = "+Vemokeep_2020-01-03";
    edited.serial = kStickSerial;
    const std::string id_file = AppHarness::read(h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt");
    edited.identity = id_file.substr(id_file.find("Identity=") + 9, 32);
    std::string edited_text = vk::backup_record::write(edited);
    edited_text.replace(edited_text.find("Files=0"), 7, "Files=9");
    AppHarness::write(keep_folder / edited.folder / "x.txt", "edited");
    AppHarness::write(keep_folder / (edited.folder + ".ini"), edited_text);
    AppHarness::write(h.target / "outside" / "x.txt", "outside");
    const auto others = vk::test::snapshot(h.target, {"+Vemokeep/+Vemokeep_2024"});

    choose("Option2");
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
    EXPECT_EQ(delete_calls(), std::vector<unsigned>{0x4050});
    EXPECT_FALSE(fs::exists(keep_folder / kDated));
    EXPECT_FALSE(fs::exists(keep_folder / (kDated + ".ini")));
    for (const char* kept : {"_1", "_2", "_3"}) {
        EXPECT_TRUE(fs::exists(keep_folder / (kDated + kept))) << kept;
        EXPECT_TRUE(fs::exists(keep_folder / (kDated + kept + ".ini"))) << kept;
    }
    EXPECT_EQ(vk::test::snapshot(h.target, {"+Vemokeep/+Vemokeep_2024"}), others);

    // Restored from the Recycle Bin, the oldest backup is whole again, with its record.
    for (const char* n : {"1", "2"}) {
        const std::string info = AppHarness::read(h.recycle_bin / (std::string("I") + n));
        const std::string original = info.substr(0, info.find('\n'));
        fs::rename(h.recycle_bin / (std::string("R") + n), keep_folder / original.substr(original.rfind('\\') + 1));
    }
    EXPECT_EQ(vk::test::snapshot(keep_folder / kDated, kNotTheSettings), vk::test::snapshot(h.stick, kNotTheSettings));
    EXPECT_TRUE(vk::backup_record::read(AppHarness::read(keep_folder / (kDated + ".ini"))));

    // Five now, in German: two go. With ten kept nothing more goes.
    h.start();
    h.form("frmLanguages").control("Option2").click();
    h.form("frmLanguages").request_close();
    h.close_main();
    EXPECT_EQ(back_up(), "In den Papierkorb verschoben: 2 \xC3\xA4ltere Sicherungen");
    choose("Option3");
    EXPECT_EQ(back_up(), "");
    EXPECT_EQ(delete_calls().size(), 2u);
}

TEST_F(KeepBackups, NoRecycleBinOnTheTargetPrunesNothingAndSaysSo) {
    struct NoBin : vk::test::RecordingShell {
        using RecordingShell::RecordingShell;
        bool has_recycle_bin(std::string_view) override { return false; }
    };
    for (int run = 0; run < 3; ++run)
        back_up();
    choose("Option2");
    auto no_bin = std::make_unique<NoBin>(*h.shell);
    h.system.shell = no_bin.get();
    EXPECT_EQ(back_up(), "No Recycle Bin: none removed");
    EXPECT_EQ(back_up(), "No Recycle Bin: none removed");
    EXPECT_TRUE(delete_calls().empty());
    EXPECT_EQ(entries(keep_folder).size(), 15u);
}

TEST_F(KeepBackups, AFailedBackupAndABackupOntoTheStickPruneAndRecordNothing) {
    for (int run = 0; run < 3; ++run)
        back_up();
    choose("Option2");
    const auto before = vk::test::snapshot(h.target);
    // The shell answers success without copying: the completion check fails the run, and the line below
    // tells why, not what was pruned.
    h.shell->answer = vk::platform::FileOpOutcome{0, false};
    EXPECT_NE(back_up().find(" missing, first: E:\\"), std::string::npos);
    EXPECT_EQ(outcome, "Your Backup was not successful.\nExit Program:");
    h.shell->answer.reset();
    EXPECT_TRUE(delete_calls().empty());
    // Only the new, empty backup folder with its list of what did not arrive; no record beside it.
    EXPECT_EQ(vk::test::snapshot(h.target, {"+Vemokeep/" + kDated + "_3"}), before);
    EXPECT_FALSE(fs::exists(keep_folder / (kDated + "_3.ini")));

    // A copy that stops short yet answers success: most of the stick arrived, one file did not.
    struct Short : vk::test::RecordingShell {
        using RecordingShell::RecordingShell;
        fs::path drop;
        vk::platform::FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from,
                                                   std::string_view to, std::uint16_t flags) override {
            const auto outcome = RecordingShell::file_operation(owner, func, from, to, flags);
            fs::remove(drop);
            return outcome;
        }
    };
    auto short_copy = std::make_unique<Short>(*h.shell);
    short_copy->drop = keep_folder / (kDated + "_4") / "notes.txt";
    h.system.shell = short_copy.get();
    EXPECT_EQ(back_up(), "1 missing: E:\\notes.txt");
    EXPECT_EQ(outcome, "Your Backup was not successful.\nExit Program:");
    EXPECT_TRUE(fs::exists(keep_folder / (kDated + "_4") / "photos" / "a.jpg")) << "the case needs a partial backup";
    EXPECT_FALSE(fs::exists(keep_folder / (kDated + "_4.ini")));
    EXPECT_TRUE(short_copy->calls.size() == 1 && short_copy->calls[0].func == 2) << "a copy and no delete";
    h.system.shell = h.shell.get();

    // Onto the stick: the backup is made, but nothing is written beside it there.
    EXPECT_EQ(back_up("e:"), "");
    EXPECT_EQ(entries(h.stick / "+Vemokeep"), std::vector<std::string>{kDated});
    EXPECT_TRUE(delete_calls().empty());
}

namespace {

// The stick's own files, failing to write and read the one file given: a record that cannot be written.
class FailingFile : public vk::test::ForwardingFiles {
  public:
    FailingFile(vk::platform::Files& real, std::string path) : ForwardingFiles(real), path_(std::move(path)) {}
    void write_unicode_text(std::string_view p, std::string_view t) override {
        if (p == path_)
            throw vk::Error("cannot write " + path_);
        real_.write_unicode_text(p, t);
    }

  private:
    std::string path_;
};

} // namespace

TEST_F(KeepBackups, AnotherStickOfTheSameSerialAndLabelKeepsItsOwn) {
    choose("Option2");
    for (int run = 0; run < 3; ++run)
        back_up();
    const auto first = vk::test::snapshot(keep_folder);
    const auto identity = AppHarness::read(h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt");
    ASSERT_NE(identity.find("Identity="), std::string::npos);
    // Another stick at the same letter, of the same serial and label, with the same settings: an identity of its own.
    fs::remove(h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt");
    AppHarness::write(h.stick / "notes.txt", "the other stick\r\n");
    EXPECT_EQ(back_up(), "");
    EXPECT_NE(AppHarness::read(h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt"), identity);
    EXPECT_EQ(vk::test::snapshot(keep_folder, {kDated + "_3"}), first) << "the first stick's backups are untouched";
    EXPECT_TRUE(delete_calls().empty());
    // Its own third backup on: only its own oldest goes.
    back_up();
    back_up();
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
    EXPECT_FALSE(fs::exists(keep_folder / (kDated + "_3")));
    for (const char* kept : {"", "_1", "_2", "_4", "_5", "_6"})
        EXPECT_TRUE(fs::exists(keep_folder / (kDated + kept))) << kept;
}

TEST_F(KeepBackups, AnOlderBackupChangedSinceItsRecordIsKeptAndTheLineSaysSo) {
    for (int run = 0; run < 3; ++run)
        back_up();
    choose("Option2");
    // Work saved into the oldest backup after the fact: a new file there.
    AppHarness::write(keep_folder / kDated / "new work.txt", "keep me");
    EXPECT_EQ(back_up(), "1 older backup changed: kept");
    EXPECT_EQ(AppHarness::read(keep_folder / kDated / "new work.txt"), "keep me");
    EXPECT_TRUE(fs::exists(keep_folder / (kDated + ".ini")));
    EXPECT_TRUE(delete_calls().empty());
    // A file rewritten at its size in the next oldest.
    const fs::path second = keep_folder / (kDated + "_1") / "notes.txt";
    AppHarness::write(second, "HELLO\r\n");
    fs::last_write_time(second, fs::last_write_time(second) + std::chrono::hours(1));
    EXPECT_EQ(back_up(), "2 older backups changed: kept");
    // Three due now: the unchanged one goes, the changed two stay.
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1, changed and kept: 2");
    EXPECT_FALSE(fs::exists(keep_folder / (kDated + "_2")));
    for (const char* kept : {"", "_1", "_3", "_4", "_5"})
        EXPECT_TRUE(fs::exists(keep_folder / (kDated + kept))) << kept;
}

TEST_F(KeepBackups, OldestIsTheLowestSequenceWhateverTheClocksSaid) {
    choose("Option2");
    back_up();
    h.clock.date = {2024, 3, 1}; // a PC whose clock ran behind
    back_up();
    h.clock.date = {2031, 1, 1}; // one whose clock ran ahead
    back_up();
    h.clock.date = {2024, 3, 9};
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
    EXPECT_FALSE(fs::exists(keep_folder / kDated)) << "the first one made is the oldest";
    EXPECT_TRUE(fs::exists(keep_folder / "+Vemokeep_2024-03-01"));
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
    EXPECT_FALSE(fs::exists(keep_folder / "+Vemokeep_2024-03-01"));
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
    EXPECT_FALSE(fs::exists(keep_folder / "+Vemokeep_2031-01-01")) << "a clock ahead holds no place for ever";
    const auto record = vk::backup_record::read(AppHarness::read(keep_folder / (kDated + "_2.ini")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->sequence, 6u);
}

TEST_F(KeepBackups, ARecordThatCannotBeWrittenRemovesNothingAndSaysSo) {
    for (int run = 0; run < 3; ++run)
        back_up();
    choose("Option2");
    // An earlier record of the name the next backup gets, left behind when its folder was deleted by hand.
    fs::copy_file(keep_folder / (kDated + ".ini"), keep_folder / (kDated + "_3.ini"));
    FailingFile failing(*h.system.files, "d:\\+Vemokeep\\" + kDated + "_3.ini");
    h.system.files = &failing;
    EXPECT_EQ(back_up(), "No record: nothing removed");
    EXPECT_EQ(outcome, "Your Backup was successful.\nExit Program:");
    EXPECT_TRUE(delete_calls().empty());
    EXPECT_EQ(entries(keep_folder).size(), 12u) << "four backups with their manifests, three of them recorded";
}

TEST_F(KeepBackups, ALabelOutsideTheCodePageKeepsKeepingOn) {
    h.configure([](auto& config) {
        config.labels['e'] = "\xC5\x81\xC3\x93"
                             "DZ";
    }); // ŁÓDZ
    choose("Option2");
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(back_up(), "");
    const auto record = vk::backup_record::read(AppHarness::read(keep_folder / (kDated + ".ini")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->label, "\xC5\x81\xC3\x93"
                             "DZ");
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
}

TEST_F(KeepBackups, InitialsEndingInABlankOrADotNameTheFolderAsStored) {
    choose("Option2");
    for (const char* initials : {"AB ", "AB."}) {
        AppHarness::write(h.initials_file(), "\"" + std::string(initials) + "\"\r\n");
        back_up();
        EXPECT_EQ(outcome, "Your Backup was successful.\nExit Program:") << initials;
    }
    for (const char* name : {"_AB", "_AB_1"}) {
        EXPECT_TRUE(fs::exists(keep_folder / (kDated + name))) << name;
        EXPECT_TRUE(vk::backup_record::read(AppHarness::read(keep_folder / (kDated + name + ".ini")))) << name;
    }
    back_up();
    EXPECT_EQ(back_up(), "Moved to the Recycle Bin: 1 older backup");
    EXPECT_FALSE(fs::exists(keep_folder / (kDated + "_AB")));
}

namespace {

// The idle view's line once the search for the last backup has had its time; "" when it stays hidden.
std::string last_backup_line(AppHarness& h) {
    auto& line = h.form("Hauptform").control("Label4");
    for (int tries = 0; tries < 100 && !line.visible(); ++tries) {
        h.front_end.pump(); // where the search's result arrives
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return line.visible() ? line.text() : "";
}

} // namespace

TEST_F(KeepBackups, TheIdleViewSaysWhenAndWhereTheStickWasLastBackedUp) {
    h.start();
    EXPECT_EQ(last_backup_line(h), "") << "no backup yet";
    h.close_main();
    back_up();
    h.clock.date = {2024, 3, 12};
    back_up();
    h.start();
    EXPECT_EQ(last_backup_line(h), "Last backup: 2024-03-12 on D:");
    h.form("frmLanguages").control("Option2").click();
    EXPECT_EQ(h.form("Hauptform").control("Label4").text(), "Zuletzt gesichert: 12.03.2024 auf D:");
    // A run replaces the line with its own.
    c("Drive1").set_drive(*vk::Drive::of("d:"));
    c("Command1").click();
    EXPECT_NE(c("Label4").text().find("Zuletzt"), 0u);
    h.close_main();

    // Only fixed drives are asked, and only this stick's records count.
    h.configure([](auto& config) { config.removable.insert('d'); });
    h.start();
    EXPECT_EQ(last_backup_line(h), "") << "a removable drive is never asked";
    h.close_main();
    h.configure([](auto& config) { config.removable.clear(); });
    fs::remove(h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt");
    h.start();
    EXPECT_EQ(last_backup_line(h), "") << "another stick at this letter";
}

// An old last backup is said to be old: from 14 days on, how many days ago, in each language; a clock set back
// shows no age.
TEST_F(KeepBackups, AnOldLastBackupSaysHowLongAgo) {
    back_up(); // 2024-03-09
    struct Case {
        vk::platform::Date today;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {{2024, 3, 22}, "Last backup: 2024-03-09 on D:", "Zuletzt gesichert: 09.03.2024 auf D:"},
        {{2024, 3, 23}, "Last backup: 2024-03-09 on D:, 14 days ago", "Zuletzt gesichert: 09.03.2024 auf D:, vor 14 Tagen"},
        {{2024, 5, 9}, "Last backup: 2024-03-09 on D:, 61 days ago", "Zuletzt gesichert: 09.03.2024 auf D:, vor 61 Tagen"},
        {{2024, 3, 1}, "Last backup: 2024-03-09 on D:", "Zuletzt gesichert: 09.03.2024 auf D:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        h.clock.date = c.today;
        h.start();
        EXPECT_EQ(last_backup_line(h), c.english);
        h.form("frmLanguages").control("Option2").click();
        EXPECT_EQ(h.form("Hauptform").control("Label4").text(), c.german);
        h.form("frmLanguages").control("Option1").click();
        h.close_main();
    }
}

