// The backup run headless on real files: what it hands the shell, what it refuses before writing, and the
// reason line and list it leaves after a failure.
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

namespace {

const std::string kDated = "+Vemokeep_2024-03-09";
const std::string kGreek = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt";

struct Window {
    AppHarness h;
    vk::forms::Control& c(const char* name) { return h.form("Hauptform").control(name); }
    // One backup onto `drive` from a fresh start; the completion view's texts.
    void back_up(const char* drive) {
        if (!h.program)
            h.start();
        c("Drive1").set_drive(*vk::Drive::of(drive));
        c("Command1").click();
        ASSERT_TRUE(c("Command3").visible());
    }
    bool succeeded() { return c("Label3").text() == "Your Backup was successful.\nExit Program:"; }
    std::string reason() { return c("Label4").visible() ? c("Label4").text() : ""; }
    std::vector<std::string> from_items() {
        std::vector<std::string> items;
        const std::string& from = h.shell->calls.back().from;
        for (std::size_t at = 0; from[at] != '\0'; at = from.find('\0', at) + 1)
            items.push_back(from.substr(at, from.find('\0', at) - at));
        std::sort(items.begin(), items.end());
        return items;
    }
};

} // namespace

TEST(BackupRun, TheSystemsFoldersStayOutAndEveryOtherEntryGoesIn) {
    Window r;
    AppHarness::write(r.h.stick / "System Volume Information" / "IndexerVolumeGuid", "guid");
    AppHarness::write(r.h.stick / "$RECYCLE.BIN" / "S-1-5-21" / "desktop.ini", "bin");
    AppHarness::write(r.h.stick / "only.txt", "the one entry");
    r.h.configure([](auto& config) { config.program_folder = "e:\\System Volume Information"; }); // no +Vemo made
    r.back_up("d:");
    EXPECT_TRUE(r.succeeded()) << r.reason();
    EXPECT_EQ(r.reason(), "");
    EXPECT_EQ(r.from_items(), (std::vector<std::string>{"e:\\+Vemo", "e:\\only.txt"}));
    const auto backup = vk::test::snapshot(r.h.target / "+Vemokeep" / kDated, {"+Vemo/"});
    EXPECT_EQ(backup, (std::map<std::string, std::string>{{"only.txt", "the one entry"}}));
}

TEST(BackupRun, ASingleEntryLandsInsideTheBackupFolder) {
    // The shell copies one plain item onto a destination that does not exist under that destination's name.
    Window r;
    // The program's folders go to D: (the initials) and into a folder a backup leaves out (the settings, the identity).
    r.h.configure([](auto& config) {
        config.working_directory = "d:\\";
        config.program_folder = "e:\\System Volume Information";
    });
    AppHarness::write(r.h.stick / "only.txt", "alone");
    r.back_up("c:");
    EXPECT_TRUE(r.succeeded()) << r.reason();
    ASSERT_EQ(r.from_items(), (std::vector<std::string>{"e:\\only.txt"}));
    EXPECT_EQ(AppHarness::read(r.h.system_disk / "+Vemokeep" / kDated / "only.txt"), "alone");
}

TEST(BackupRun, TheProgramsDriveIsBackedUpWhateverTheWorkingDirectory) {
    Window r;
    AppHarness::write(r.h.stick / "on_the_stick.txt", "stick");
    AppHarness::write(r.h.system_disk / "on_c.txt", "c");
    r.h.configure([](auto& config) {
        config.working_directory = "c:\\";
        config.program_folder = "e:\\";
    });
    r.back_up("d:");
    EXPECT_TRUE(r.succeeded()) << r.reason();
    const fs::path backup = r.h.target / "+Vemokeep" / kDated;
    EXPECT_TRUE(fs::exists(backup / "on_the_stick.txt"));
    EXPECT_FALSE(fs::exists(backup / "on_c.txt"));
}

TEST(BackupRun, ANameOutsideTheCodePageGoesAsAPattern) {
    Window r;
    AppHarness::write(r.h.stick / kGreek, "greek");
    AppHarness::write(r.h.stick / "readme.txt", "plain");
    r.back_up("d:");
    EXPECT_TRUE(r.succeeded()) << r.reason();
    EXPECT_EQ(r.from_items(), (std::vector<std::string>{"e:\\+Vemo", "e:\\?????.txt", "e:\\readme.txt"}));
    EXPECT_EQ(AppHarness::read(r.h.target / "+Vemokeep" / kDated / kGreek), "greek");
}

TEST(BackupRun, ANameNoListCanPassOnIsRefusedByName) {
    Window r;
    AppHarness::write(r.h.stick / kGreek, "greek");
    AppHarness::write(r.h.stick / "ab.txt", "may or may not match ?????.txt"); // and no short names here
    r.back_up("d:");
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.reason(), "Cannot copy the name E:\\" + kGreek);
    EXPECT_TRUE(r.h.shell->calls.empty());
    EXPECT_TRUE(fs::is_empty(r.h.target));
}

TEST(BackupRun, BackupsOntoTheStickItselfNeverNest) {
    Window r;
    AppHarness::write(r.h.stick / "notes.txt", "hello");
    AppHarness::write(r.h.stick / "photos" / "a.jpg", "jpg");
    for (int run = 0; run < 3; ++run) {
        r.back_up("e:");
        EXPECT_TRUE(r.succeeded()) << run << " " << r.reason();
    }
    for (const std::string suffix : {"", "_1", "_2"}) {
        const fs::path backup = r.h.stick / "+Vemokeep" / (kDated + suffix);
        EXPECT_EQ(
            vk::test::snapshot(backup, {"+Vemo/"}),
            (std::map<std::string, std::string>{{"notes.txt", "hello"}, {"photos/", ""}, {"photos/a.jpg", "jpg"}}))
            << suffix;
    }
}

TEST(BackupRun, RefusalsWriteNothingAndSayWhy) {
    const std::string deep(230, 'x');
    struct Case {
        const char* what;
        std::function<void(Window&)> prepare;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder of 230 characters", [&](Window& r) { AppHarness::write(r.h.stick / deep / "f.txt", "deep"); },
         "Path too long: E:\\" + deep.substr(0, 5)},
        {"a file of 4 GiB onto FAT32",
         [](Window& r) {
             AppHarness::write(r.h.stick / "film.mkv", "");
             fs::resize_file(r.h.stick / "film.mkv", std::uintmax_t{1} << 32); // sparse
             r.h.configure([&r](auto& config) {
                 config.volumes['d'] = {.ready = true, .file_system = "FAT32", .free_bytes = std::uint64_t{1} << 40};
             });
         },
         "Too big for FAT (D:): E:\\film.mkv"},
        {"a target too small",
         [](Window& r) {
             AppHarness::write(r.h.stick / "big.bin", std::string(3u << 20, 'b'));
             r.h.configure([](auto& config) {
                 config.volumes['d'] = {.ready = true, .file_system = "NTFS", .free_bytes = 1u << 20};
             });
         },
         "D: too small: 3.0 MB needed, 1.0 MB free"},
        {"a target without its medium",
         [](Window& r) { r.h.configure([](auto& config) { config.volumes['d'] = {}; }); }, "Drive D: is not ready"},
    };
    for (const Case& c : cases) {
        Window r;
        AppHarness::write(r.h.stick / "notes.txt", "hello");
        c.prepare(r);
        const auto stick = vk::test::snapshot(r.h.stick, {"+Vemo/", "film.mkv"});
        r.back_up("d:");
        EXPECT_FALSE(r.succeeded()) << c.what;
        EXPECT_EQ(r.reason().substr(0, c.reason.size()), c.reason) << c.what;
        EXPECT_TRUE(r.h.shell->calls.empty()) << c.what;
        EXPECT_TRUE(fs::is_empty(r.h.target)) << c.what;
        EXPECT_EQ(vk::test::snapshot(r.h.stick, {"+Vemo/", "film.mkv"}), stick) << c.what;
    }
}

TEST(BackupRun, WhatDidNotArriveIsCountedNamedAndListed) {
    Window r;
    AppHarness::write(r.h.stick / "a.txt", "a");
    AppHarness::write(r.h.stick / "Sub" / kGreek, "greek");
    r.h.shell->answer = vk::platform::FileOpOutcome{0, false}; // says done, copies nothing
    r.back_up("d:");
    EXPECT_FALSE(r.succeeded());
    const fs::path backup = r.h.target / "+Vemokeep" / kDated;
    // +Vemo, its folder, initials and identity files, a.txt, Sub and the Greek file.
    EXPECT_EQ(r.reason().substr(0, 21), "7 missing, first: E:\\");
    const std::string list = AppHarness::read(backup / "+Vemokeep_INCOMPLETE.txt");
    EXPECT_EQ(list.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(list.find("This backup is incomplete. These entries did not arrive from e:\\\r\n"), std::string::npos);
    EXPECT_NE(list.find("a.txt\tmissing\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("Sub\\" + kGreek + "\tmissing\r\n"), std::string::npos) << list;

    // The reason follows the language, as the texts above it do.
    r.h.form("frmLanguages").control("Option2").click();
    EXPECT_EQ(r.reason().substr(0, 21), "7 fehlen, zuerst: E:\\");
}

TEST(BackupRun, TheReasonLineFitsTheWindow) {
    Window r;
    const std::string deep = "Projekte\\" + std::string(200, 'a') + "\\" + std::string(12, 'b');
    AppHarness::write(r.h.stick / "Projekte" / std::string(200, 'a') / std::string(12, 'b') / "end.txt", "x");
    r.back_up("d:");
    const std::string line = r.reason();
    ASSERT_EQ(line.substr(0, 15), "Path too long: ");
    EXPECT_NE(line.find("\xE2\x80\xA6"), std::string::npos) << line; // the path's middle gave way
    EXPECT_LE(r.h.front_end.measure(r.c("Label4").font(), line).width, r.c("Label4").width());
    EXPECT_EQ(line.substr(15, 3), "E:\\");
    EXPECT_NE(line.find("\xE2\x80\xA6\\" + std::string(12, 'b')), std::string::npos) << "the last name stays whole: " << line;
    EXPECT_EQ(line.substr(line.size() - 4), "bbbb");
}

TEST(BackupRun, NamesThatDifferOnlyInCaseAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> twins; // either of them may be named, as the folder lists them
    };
    const Case cases[] = {
        {{"Notes.txt", "notes.TXT"}, {"e:\\Notes.txt", "e:\\notes.TXT"}},
        {{"Docs/Plan.doc", "Docs/PLAN.doc"}, {"e:\\Docs\\Plan.doc", "e:\\Docs\\PLAN.doc"}},
        {{"\xC3\x84rger/a", "\xC3\xA4rger/b"}, {"e:\\\xC3\x84rger", "e:\\\xC3\xA4rger"}},
    };
    for (const Case& c : cases) {
        Window r;
        for (const std::string& file : c.files)
            AppHarness::write(r.h.stick / file, "same size");
        r.back_up("d:");
        EXPECT_FALSE(r.succeeded());
        // The path gives way in its middle where the line is short; its start and its last name stay.
        const std::string line = r.reason();
        const auto names = [&](const std::string& twin) {
            const std::string tail = twin.substr(twin.size() - 4);
            return line.starts_with("Names differ only in case: E:") && line.ends_with(tail);
        };
        EXPECT_TRUE(names(c.twins[0]) || names(c.twins[1])) << line;
        EXPECT_FALSE(fs::exists(r.h.target / "+Vemokeep")) << "nothing written";
        EXPECT_TRUE(r.h.shell->calls.empty());
    }
}
