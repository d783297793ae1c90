// The Options menu's "link unchanged files": off until turned on, kept in a section of its own in the settings
// file, and what the next backups do with it.
#include "core/backup_record.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

TEST(LinkOption, ACheckItemAfterKeepBackupsStoredInItsOwnSection) {
    AppHarness h;
    constexpr const char* kEnglish = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
    AppHarness::write(h.settings(), kEnglish);
    AppHarness::write(h.stick / "notes.txt", "hello\r\n");
    const fs::path keep_folder = h.target / "+Vemokeep";
    const auto back_up = [&h] {
        auto& main = h.form("Hauptform");
        main.control("Drive1").set_drive("d:");
        main.control("Command1").click();
    };

    h.start();
    auto* item = &h.form("Hauptform").control("mnuVerknuepfen");
    EXPECT_EQ(item->text(), "Link unchanged files");
    EXPECT_EQ(item->container()->name(), "mnuOptionen");
    const auto& controls = h.form("Hauptform").controls();
    const auto at = [&](const char* name) {
        return std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c->name() == name; });
    };
    EXPECT_EQ(at("mnuVerknuepfen"), at("mnuSicherungen") + 1);
    EXPECT_FALSE(item->checked());
    back_up();
    h.close_main();
    EXPECT_EQ(AppHarness::read(h.settings()).find("Linking"), std::string::npos) << "nothing stored until chosen";

    h.start();
    item = &h.form("Hauptform").control("mnuVerknuepfen");
    item->click();
    EXPECT_TRUE(item->checked());
    const std::string settings = AppHarness::read(h.settings());
    EXPECT_NE(settings.find("[Linking]\r\nLink=1\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.rfind(kEnglish, 0), 0u) << "the other sections as they were";
    h.close_main();

    // Restored at the next start, and the backup shares the unchanged file with the last one.
    h.start();
    EXPECT_TRUE(h.form("Hauptform").control("mnuVerknuepfen").checked());
    back_up();
    EXPECT_EQ(fs::hard_link_count(keep_folder / "+Vemokeep_2024-03-09_1" / "notes.txt"), 2u);
    const auto record = vk::backup_record::read(AppHarness::read(keep_folder / "+Vemokeep_2024-03-09_1.ini"));
    ASSERT_TRUE(record && record->linking);
    // The settings file changed meanwhile, and the program's files on the stick with it: those are copied.
    EXPECT_GE(record->linking->linked, 1u);
    EXPECT_EQ(record->linking->linked + record->linking->copied, record->files);

    // Turned off again: a full copy.
    h.form("Hauptform").control("mnuVerknuepfen").click();
    EXPECT_FALSE(h.form("Hauptform").control("mnuVerknuepfen").checked());
    EXPECT_NE(AppHarness::read(h.settings()).find("[Linking]\r\nLink=0\r\n"), std::string::npos);
    back_up();
    ASSERT_TRUE(vk::backup_record::read(AppHarness::read(keep_folder / "+Vemokeep_2024-03-09_2.ini")));
    EXPECT_EQ(fs::hard_link_count(keep_folder / "+Vemokeep_2024-03-09_2" / "notes.txt"), 1u);
    h.close_main();
}
