// The initials window: the file it reads, re-creates and saves, and the initials a backup takes.
#include "initials/frm_initialen.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::initials::FrmInitialen;
using vk::test::AppHarness;

namespace {

struct Initials : ::testing::Test {
    AppHarness h;
    fs::path vemo() const { return h.stick / "+Vemo"; }
    fs::path folder() const { return vemo() / "+Vemokeep"; }
    vk::forms::Control& c(const char* name) { return h.form("frmInitialen").control(name); }
    vk::platform::Attributes attributes(const char* path) { return h.system.files->attributes(path); }
};

} // namespace

TEST_F(Initials, FirstStartMakesTheFoldersAndTheLowerCaseFile) {
    h.start();
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(AppHarness::read(folder() / "+Vemokeep_initialen.txt"), "\r\n");
    EXPECT_TRUE(attributes("+Vemo").hidden);
    EXPECT_FALSE(attributes("+Vemo/+Vemokeep").hidden);
    EXPECT_EQ(c("Text1").text(), "");
    EXPECT_FALSE(c(FrmInitialen::kSaveButton).enabled());
}

TEST_F(Initials, RecoveryMakesOnlyWhatIsMissingAndHidesTheTopFolderAlone) {
    fs::create_directories(vemo());
    h.system.files->set_hidden_only("+Vemo");
    AppHarness::write(vemo() / "keep.txt", "x");
    h.start();
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(AppHarness::read(vemo() / "keep.txt"), "x");
    const auto a = attributes("+Vemo");
    EXPECT_TRUE(a.hidden && a.folder && !a.readonly && !a.system);
}

TEST_F(Initials, ReadingTable) {
    struct Case {
        std::string content;
        std::string shown;
        bool save_enabled;
        bool recovered;
    };
    const Case cases[] = {
        {"\"AB\"\r\n", "AB", true, false},
        {"\"\"\r\n", "", true, false}, // a read that succeeded, though the box stays empty
        {"", "", false, true},
        {"ABCDEF", "BC", true, false},
        {"\"A\"B\"\r\n", "A\"B", true, false},
        {"ab", "", false, true},
        {"\"ABCDEFGH\"\r\n", "ABCD", true, false}, // a hand-edited file is cut to what the box takes
    };
    for (const Case& cs : cases) {
        AppHarness run;
        AppHarness::write(run.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_Initialen.txt", cs.content);
        run.start();
        auto& w = run.form("frmInitialen");
        EXPECT_EQ(w.control("Text1").text(), cs.shown) << cs.content;
        EXPECT_EQ(w.control(FrmInitialen::kSaveButton).enabled(), cs.save_enabled) << cs.content;
        EXPECT_EQ(AppHarness::read(run.initials_file()) == "\r\n", cs.recovered) << cs.content;
    }
}

TEST_F(Initials, SaveWritesQuotedInitialsAndDisablesTheButton) {
    h.start();
    auto& w = h.form("frmInitialen");
    w.show();
    c("Text1").type_text("ABCDE");
    EXPECT_EQ(c("Text1").text(), "ABCD");
    EXPECT_TRUE(c(FrmInitialen::kSaveButton).enabled());
    c(FrmInitialen::kSaveButton).click();
    EXPECT_FALSE(c(FrmInitialen::kSaveButton).enabled());
    // The lower-case name made by the first start is kept.
    EXPECT_EQ(AppHarness::read(folder() / "+Vemokeep_initialen.txt"), "\"ABCD\"\r\n");
    EXPECT_FALSE(fs::exists(folder() / "+Vemokeep_Initialen.txt"));
    c(FrmInitialen::kCloseButton).click();
    EXPECT_FALSE(w.loaded());
    w.show();
    EXPECT_EQ(c("Text1").text(), "ABCD");
    EXPECT_TRUE(c(FrmInitialen::kSaveButton).enabled());
}

TEST_F(Initials, UmlautsAreStoredInTheAnsiCodePage) {
    h.start();
    c("Text1").type_text("J\xC3\xB6rg");
    c(FrmInitialen::kSaveButton).click();
    EXPECT_EQ(AppHarness::read(h.initials_file()), "\"J\xF6rg\"\r\n");
}

TEST_F(Initials, TypedUnsavedInitialsNameTheBackup) {
    h.start();
    h.form("frmInitialen").show();
    c("Text1").type_text("AB");
    h.form("Hauptform").control("Drive1").set_drive(*vk::Drive::of("d:"));
    h.form("Hauptform").control("Command1").click();
    EXPECT_TRUE(fs::is_directory(h.target / "+Vemokeep" / "+Vemokeep_2024-03-09_AB"));
    h.form("Hauptform").control("mnuSicherungstarten").click();
    EXPECT_TRUE(fs::is_directory(h.target / "+Vemokeep" / "+Vemokeep_2024-03-09_AB_1"));
}

TEST_F(Initials, SavedInitialsCountAfterTheWindowWasClosed) {
    AppHarness::write(h.settings(), "[Hauptform]\r\nDrive1=1\r\n"); // German, initials window not loaded
    AppHarness::write(folder() / "+Vemokeep_Initialen.txt", "\"a/b\"\r\n");
    h.start();
    EXPECT_FALSE(h.find("frmInitialen")->loaded());
    h.form("Hauptform").control("Command1").click();
    // The backup's read loaded the window hidden; the slash can't reach the path.
    EXPECT_TRUE(h.find("frmInitialen")->loaded());
    EXPECT_FALSE(h.find("frmInitialen")->visible());
    EXPECT_TRUE(fs::is_directory(h.target / "+Vemokeep" / "+Vemokeep_2024-03-09_a_b"));
    EXPECT_EQ(h.form("frmInitialen").control("Text1").text(), "a/b");
}

TEST_F(Initials, AWriteProtectedStickIsAbsorbed) {
    fs::create_directories(folder());
    AppHarness::write(folder() / "+Vemokeep_Initialen.txt", "\"AB\"\r\n");
    fs::permissions(folder() / "+Vemokeep_Initialen.txt", fs::perms::owner_read);
    h.start();
    if (AppHarness::read(folder() / "+Vemokeep_Initialen.txt") != "\"AB\"\r\n")
        GTEST_SKIP() << "running with rights that ignore read-only files";
    c("Text1").type_text("XY");
    c(FrmInitialen::kSaveButton).click();
    EXPECT_TRUE(c(FrmInitialen::kSaveButton).enabled()); // not saved, and the window does not pretend it was
    EXPECT_EQ(AppHarness::read(folder() / "+Vemokeep_Initialen.txt"), "\"AB\"\r\n");
}
