// The Backups window headless on real files: what changed from each backup to the one before, the changes of one,
// opening a backup's folder, and getting one back into a folder the user picks.
#include "checking/frm_check.h"
#include "core/backup_record.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::checking::FrmCheck;
using vk::test::AppHarness;

namespace {

constexpr const char* kEnglish = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
constexpr const char* kGerman = "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n";

struct BackupsWindow : ::testing::Test {
    AppHarness h;
    fs::path keep = h.target / "+Vemokeep";
    void SetUp() override {
        AppHarness::write(h.stick / "kept.txt", "kept");
        AppHarness::write(h.stick / "changed.txt", "before");
        AppHarness::write(h.stick / "gone.txt", "gone");
        AppHarness::write(h.stick / "vault.bin", "sealed 1");
        AppHarness::write(h.settings(), kEnglish);
    }
    vk::forms::Form& main() { return h.form("Hauptform"); }
    vk::forms::Control& c(const char* name) { return h.form("frmCheck").control(name); }
    void back_up() {
        h.start();
        main().control("Drive1").set_drive(*vk::Drive::of("d:"));
        main().control("Command1").click();
        h.close_main();
    }
    // Two backups: between them one file added, one changed, one removed, and one rewritten with its size and
    // last-write time kept.
    void two_backups() {
        back_up();
        AppHarness::write(h.stick / "added.txt", "new");
        AppHarness::write(h.stick / "changed.txt", "after, longer");
        fs::remove(h.stick / "gone.txt");
        const auto time = fs::last_write_time(h.stick / "vault.bin");
        AppHarness::write(h.stick / "vault.bin", "sealed 2");
        fs::last_write_time(h.stick / "vault.bin", time);
        back_up();
    }
    void open(const char* settings = kEnglish) {
        AppHarness::write(h.settings(), settings);
        h.start();
        main().control("Drive1").set_drive(*vk::Drive::of("d:"));
        main().control("mnuSicherungpruefen").click();
    }
};

} // namespace

TEST_F(BackupsWindow, EachLineSaysWhatChangedAndChangesListsIt) {
    two_backups();
    open();
    const auto& items = c(FrmCheck::kList).items();
    ASSERT_EQ(items.size(), 2u);
    // The second also holds the stick's note of the first; the first has none before it.
    // The settings file is rewritten at each close: changed too.
    EXPECT_EQ(items[0].substr(items[0].rfind("  ") + 2), "+2 ~3 \u22121");
    EXPECT_EQ(items[1].find('~'), std::string::npos) << items[1];
    c(FrmCheck::kChangesButton).click();
    EXPECT_TRUE(c(FrmCheck::kChanges).visible());
    EXPECT_FALSE(c(FrmCheck::kResult).visible());
    EXPECT_EQ(c(FrmCheck::kChanges).items(),
              (std::vector<std::string>{"~ +Vemo/+Vemokeep/+Vemo.ini", "+ +Vemo/+Vemokeep/+Vemokeep_Targets.ini",
                                        "+ added.txt", "~ changed.txt", "\u2212 gone.txt",
                                        "! vault.bin  (content changed, size and time not)"}));
    h.form("frmLanguages").control("Option2").click();
    EXPECT_EQ(c(FrmCheck::kChanges).items().back(),
              "! vault.bin  (Inhalt ge\u00e4ndert, Gr\u00f6\u00dfe und Zeit nicht)");
    h.form("frmLanguages").control("Option1").click();
    // The oldest has none before it; another backup chosen hides the list again.
    c(FrmCheck::kList).set_list_index(1);
    EXPECT_FALSE(c(FrmCheck::kChanges).visible());
    c(FrmCheck::kChangesButton).click();
    EXPECT_EQ(c(FrmCheck::kChanges).items(), std::vector<std::string>{"The oldest backup: none before it"});
    h.close_main();

    // A backup without its manifest: its line counts nothing, its changes are unknown.
    fs::remove(keep / "+Vemokeep_2024-03-09.sha256");
    open();
    EXPECT_EQ(c(FrmCheck::kList).items()[0].find('~'), std::string::npos);
    c(FrmCheck::kChangesButton).click();
    EXPECT_EQ(c(FrmCheck::kChanges).items(), std::vector<std::string>{"Without a sound manifest: changes unknown"});
    h.close_main();
}

// Changes need both folders listed: either one refused, they are unknown rather than taken from the manifests alone.
TEST_F(BackupsWindow, ChangesAreUnknownWhenEitherFolderCannotBeListed) {
    two_backups();
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(keep))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    ASSERT_EQ(folders.size(), 2u);
    vk::test::UnlistableFolder files{*h.system.files};
    h.system.files = &files;
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        open();
        files.folder = "d:\\+Vemokeep\\" + folder;
        files.refuse = true;
        c(FrmCheck::kChangesButton).click();
        EXPECT_EQ(c(FrmCheck::kChanges).items(), std::vector<std::string>{"Without a sound manifest: changes unknown"});
        files.refuse = false;
        h.close_main();
    }
}

TEST_F(BackupsWindow, OpenHandsTheFolderToTheShell) {
    back_up();
    open();
    h.shell->executed.clear();
    c(FrmCheck::kOpenButton).click();
    ASSERT_EQ(h.shell->executed.size(), 1u);
    EXPECT_EQ(h.shell->executed[0].operation, std::optional<std::string>("explore"));
    EXPECT_EQ(h.shell->executed[0].file, "d:\\+Vemokeep\\+Vemokeep_2024-03-09\\");
    EXPECT_FALSE(h.shell->executed[0].parameters);
    h.close_main();
}

TEST_F(BackupsWindow, RestoreIntoAPickedFolderSaysWhatItDid) {
    back_up();
    struct Case {
        const char* what;
        std::optional<std::string> picked;
        const char* settings;
        std::string result; // "" when nothing was done
    };
    fs::create_directories(h.system_disk / "new");
    const auto files = vk::backup_record::read(AppHarness::read(keep / "+Vemokeep_2024-03-09.ini"))->files;
    const Case cases[] = {
        {"cancelled in the picker", std::nullopt, kEnglish, ""},
        {"into an empty folder", "c:\\new", kEnglish,
         "Restored and checked: " + std::to_string(files) + " files into\nC:\\new"},
        {"into it again: a folder of its own beside", "c:\\new", kGerman,
         "Wiederhergestellt und gepr\u00fcft: " + std::to_string(files) +
             " Dateien nach\nC:\\new\\+Vemokeep_2024-03-09"},
        {"into the backups folder", "d:\\+Vemokeep", kEnglish, "Not restored:\nInside a backups folder: D:\\+Vemokeep"},
    };
    for (const Case& c_ : cases) {
        SCOPED_TRACE(c_.what);
        h.shell->picked = c_.picked;
        h.shell->picker_titles.clear();
        open(c_.settings);
        c(FrmCheck::kRestoreButton).click();
        ASSERT_EQ(h.shell->picker_titles.size(), 1u);
        EXPECT_NE(h.shell->picker_titles[0].find("+Vemokeep_2024-03-09"), std::string::npos);
        EXPECT_EQ(c(FrmCheck::kResult).text(), c_.result);
        h.close_main();
    }
    EXPECT_EQ(AppHarness::read(h.system_disk / "new" / "kept.txt"), "kept");
    EXPECT_EQ(AppHarness::read(h.system_disk / "new" / "+Vemokeep_2024-03-09" / "kept.txt"), "kept");
}
