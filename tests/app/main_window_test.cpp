// The main window headless on real files: start-up, the backup run, the views and every way to close.
#include "tests/support/app_harness.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

namespace {

const std::string kDated = "+Vemokeep_2024-03-09";

struct MainWindow : ::testing::Test {
    AppHarness h;
    void SetUp() override {
        AppHarness::write(h.stick / "notes.txt", "hello\r\n");
        AppHarness::write(h.stick / "photos" / "a.jpg", std::string("\xFF\xD8\x00\x01", 4));
        fs::create_directories(h.stick / "empty");
    }
    vk::forms::Control& c(const char* name) { return h.form("Hauptform").control(name); }
    std::vector<std::string> visible() {
        std::vector<std::string> names;
        for (const char* n : {"Label1", "Drive1", "Command1", "Label3", "Command3"})
            if (c(n).visible())
                names.push_back(n);
        return names;
    }
};

const std::vector<std::string> kIdle{"Label1", "Drive1", "Command1"};
const std::vector<std::string> kCompletion{"Label3", "Command3"};

} // namespace

TEST_F(MainWindow, FirstStartIsEnglishIdleOnDriveC) {
    h.start();
    auto& main = h.form("Hauptform");
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.caption(), " +Vemokeep v1.0");
    EXPECT_EQ(visible(), kIdle);
    EXPECT_EQ(c("Drive1").drive(), vk::Drive::of("c:"));
    EXPECT_EQ(c("Label1").text(), "Save Data of your USB-Stick. Backup Folder:");
    EXPECT_EQ(c("Command1").text(), "Start Backup");
    EXPECT_EQ(c("mnuSicherungstarten").text(), "Sa&ve");
    EXPECT_EQ(c("Drive1").tool_tip(), "Choose Backup Folder.");
    // Language, disclaimer and initials windows were loaded hidden on the way.
    for (const char* name : {"frmLanguages", "frmDisclaimer", "frmInitialen"}) {
        EXPECT_TRUE(h.find(name)->loaded()) << name;
        EXPECT_FALSE(h.find(name)->visible()) << name;
    }
    EXPECT_FALSE(h.find("frmInfo")->loaded());
    // Layout order: the drive list first, menu items last.
    EXPECT_EQ(main.controls().front()->name(), "Drive1");
    EXPECT_EQ(main.controls().back()->name(), "mnuInfo");
}

TEST_F(MainWindow, BackupCopiesTheWholeStickIntoTheDatedFolder) {
    h.start();
    const auto before = vk::test::snapshot(h.stick, {"+Vemo/"});
    c("Drive1").set_drive(*vk::Drive::of("d:"));
    c("Command1").click();

    const fs::path backup = h.target / "+Vemokeep" / kDated;
    EXPECT_EQ(vk::test::snapshot(backup, {"+Vemo/"}), before);
    EXPECT_TRUE(fs::exists(backup / "+Vemo" / "+Vemokeep")); // the program's own folder goes along
    EXPECT_EQ(vk::test::snapshot(h.stick, {"+Vemo/"}), before);
    ASSERT_EQ(h.shell->calls.size(), 1u);
    const auto& call = h.shell->calls[0];
    EXPECT_EQ(call.func, 2u);
    EXPECT_EQ(call.flags, 0x0050);
    // Each root entry fully qualified on the program's drive, in one list closed by the extra NULs.
    ASSERT_EQ(call.from.substr(call.from.size() - 3), std::string(3, '\0'));
    std::vector<std::string> items;
    for (std::size_t at = 0; call.from[at] != '\0'; at = call.from.find('\0', at) + 1)
        items.push_back(call.from.substr(at, call.from.find('\0', at) - at));
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"e:\\+Vemo", "e:\\empty", "e:\\notes.txt", "e:\\photos"}));
    EXPECT_EQ(call.to, "d:\\+Vemokeep\\" + kDated + std::string("\0\0", 2));
    EXPECT_NE(call.owner, 0u);
    EXPECT_EQ(call.owner, h.front_end.owner(h.form("Hauptform")));
    EXPECT_NE(call.owner, h.front_end.owner(h.form("frmLanguages")));

    EXPECT_EQ(visible(), kCompletion);
    EXPECT_EQ(c("Label3").text(), "Your Backup was successful.\nExit Program:");
    EXPECT_EQ(c("Command3").text(), "Close");
    // The start button that had the focus is hidden: the close button takes it.
    EXPECT_EQ(h.form("Hauptform").focused(), &c("Command3"));
}

TEST_F(MainWindow, FurtherRunsFromTheMenuNumberTheFolder) {
    h.start();
    c("Drive1").set_drive(*vk::Drive::of("d:"));
    c("Command1").click();
    c("mnuSicherungstarten").click(); // Ctrl+S reaches the same item
    c("mnuSicherungstarten").click();
    const fs::path folder = h.target / "+Vemokeep";
    EXPECT_TRUE(fs::is_directory(folder / kDated));
    EXPECT_TRUE(fs::is_directory(folder / (kDated + "_1")));
    EXPECT_TRUE(fs::is_regular_file(folder / (kDated + "_2") / "notes.txt"));
    EXPECT_EQ(visible(), kCompletion);
}

TEST_F(MainWindow, AnEarlierBackupIsNeverCopiedInto) {
    AppHarness::write(h.target / "+Vemokeep" / kDated / "old.txt", "earlier");
    h.start();
    c("Drive1").set_drive(*vk::Drive::of("d:"));
    c("Command1").click();
    EXPECT_EQ(vk::test::snapshot(h.target / "+Vemokeep" / kDated),
              (std::map<std::string, std::string>{{"old.txt", "earlier"}}));
    EXPECT_TRUE(fs::exists(h.target / "+Vemokeep" / (kDated + "_1") / "notes.txt"));
}

TEST_F(MainWindow, AFailedOrCancelledCopyIsNotReportedAsSuccess) {
    struct Case {
        int code;
        bool aborted;
    };
    for (const Case cs : {Case{1223, false}, Case{0, true}, Case{2, true}}) {
        AppHarness run;
        run.shell->answer = vk::platform::FileOpOutcome{cs.code, cs.aborted};
        run.start();
        auto& main = run.form("Hauptform");
        main.control("Command1").click();
        EXPECT_TRUE(main.control("Label3").visible());
        EXPECT_EQ(main.control("Label3").text(), "Your Backup was not successful.\nExit Program:") << cs.code;
        // Switching the language in the completion view keeps the outcome.
        run.form("frmLanguages").control("Option2").click();
        EXPECT_EQ(main.control("Label3").text(),
                  "Der Sicherungsvorgang war nicht erfolgreich. Klicken sie OK um das Programm zu beenden.");
        EXPECT_EQ(main.control("Command3").text(), "OK");
        EXPECT_TRUE(main.control("Command3").visible());
        EXPECT_FALSE(main.control("Command1").visible());
    }
}

TEST_F(MainWindow, ARealCopyFailureShowsTheFailureText) {
    h.start();
    c("Drive1").set_drive(*vk::Drive::of("d:"));
    // A file where the backup folder's parent must go: the copy cannot make its folder.
    AppHarness::write(h.target / "+Vemokeep", "in the way");
    c("Command1").click();
    EXPECT_EQ(c("Label3").text(), "Your Backup was not successful.\nExit Program:");
}

TEST_F(MainWindow, EveryWayToCloseStoresTheDriveAndEnds) {
    for (const char* way : {"close box", "mnuBeenden", "Command3"}) {
        AppHarness run;
        run.start();
        auto& main = run.form("Hauptform");
        main.control("Drive1").set_drive(*vk::Drive::of("d:"));
        if (std::string(way) == "close box") {
            run.close_main();
        } else if (std::string(way) == "Command3") {
            main.control("Command1").click();
            run.front_end.events.clear(); // the close's own events
            main.control("Command3").click();
        } else {
            main.control(way).click();
        }
        EXPECT_TRUE(run.program->ended()) << way;
        // The close handling unloads the initials window itself, before the program's end discards the rest.
        const auto& events = run.front_end.events;
        ASSERT_GE(events.size(), 3u) << way;
        EXPECT_EQ(events[0], "unload Hauptform") << way;
        EXPECT_EQ(events[1], "unload frmInitialen") << way;
        EXPECT_EQ(events.back(), "end") << way;
        // The main window's entries first, then the language window's, which was loaded and is kept too.
        EXPECT_EQ(AppHarness::read(run.settings()),
                  "[Hauptform]\r\nDrive1=1\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n")
            << way;
        run.start();
        EXPECT_EQ(run.form("Hauptform").control("Drive1").drive(), vk::Drive::of("d:")) << way;
    }
}

TEST_F(MainWindow, RestoreDriveFallbacks) {
    struct Case {
        const char* what;
        std::string ini; // empty: no file
        std::string expected;
    };
    const Case cases[] = {
        {"no settings file", "", "c:"},
        {"stored position", "[Hauptform]\r\nDrive1=2\r\n", "e:"},
        {"position past the list", "[Hauptform]\r\nDrive1=7\r\n", "c:"},
        {"letters", "[Hauptform]\r\nDrive1=abc\r\n", "c:"},
        {"below -1", "[Hauptform]\r\nDrive1=-5\r\n", "c:"},
        {"nothing selected", "[Hauptform]\r\nDrive1=-1\r\n", "c:"},
        {"empty value", "[Hauptform]\r\nDrive1=\r\n", "e:"},
        {"only the language section", "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n", "e:"},
    };
    for (const Case& cs : cases) {
        AppHarness run;
        if (!cs.ini.empty())
            AppHarness::write(run.settings(), cs.ini);
        run.start();
        EXPECT_EQ(run.form("Hauptform").control("Drive1").drive(), vk::Drive::of(cs.expected)) << cs.what;
        EXPECT_TRUE(run.form("Hauptform").visible()) << cs.what;
    }
}

TEST_F(MainWindow, TheStickItselfAsTarget) {
    h.start();
    const auto before = vk::test::snapshot(h.stick, {"+Vemo/"});
    c("Drive1").set_drive(*vk::Drive::of("e:"));
    c("Command1").click();
    EXPECT_EQ(vk::test::snapshot(h.stick / "+Vemokeep" / kDated, {"+Vemo/"}), before);
    EXPECT_EQ(vk::test::snapshot(h.stick, {"+Vemo/", "+Vemokeep/"}), before);
    // The check after the copy leaves out the folder the copy went into, so a whole copy counts as one.
    EXPECT_EQ(c("Label3").text(), "Your Backup was successful.\nExit Program:");
}
