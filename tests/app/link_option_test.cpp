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
        main.control("Drive1").set_drive(*vk::Drive::of("d:"));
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

// What the window says of a linked backup: how far the reading of the shared files is, and an earlier backup whose
// copy read otherwise than its manifest, in each language.
TEST(LinkOption, TheWindowSaysHowFarTheReadingIsAndWhichEarlierBackupChanged) {
    AppHarness h;
    AppHarness::write(h.settings(), "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[Linking]\r\nLink=1\r\n");
    AppHarness::write(h.stick / "notes.txt", "hello\r\n");
    const fs::path keep_folder = h.target / "+Vemokeep";
    std::vector<std::string> lines;
    const auto back_up = [&h, &lines] {
        auto& main = h.form("Hauptform");
        lines.clear();
        h.front_end.on_pump = [&] { lines.push_back(main.control("Label4").text()); };
        main.control("Drive1").set_drive(*vk::Drive::of("d:"));
        main.control("Command1").click();
        h.front_end.on_pump = nullptr;
        return main.control("Label4").text();
    };
    h.start();
    back_up();
    h.close_main();
    // The backup's copy rewritten in place, its size and time kept.
    const auto alter = [&](const std::string& folder) {
        const fs::path copy = keep_folder / folder / "notes.txt";
        const auto time = fs::last_write_time(copy);
        fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        AppHarness::write(copy, "HELLO\r\n");
        fs::last_write_time(copy, time);
    };
    alter("+Vemokeep_2024-03-09");

    h.start();
    EXPECT_EQ(back_up(), "Earlier backup changed: +Vemokeep_2024-03-09, 1 file copied anew");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Checking the stick \u2026 100 %"), lines.end());
    EXPECT_EQ(AppHarness::read(keep_folder / "+Vemokeep_2024-03-09_1" / "notes.txt"), "hello\r\n");
    h.close_main();
    alter("+Vemokeep_2024-03-09_1");
    AppHarness::write(h.settings(), "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n[Linking]\r\nLink=1\r\n");
    h.start();
    EXPECT_EQ(back_up(), "Fr\xC3\xBChere Sicherung ver\xC3\xA4ndert: +Vemokeep_2024-03-09_1, 1 Datei neu kopiert");
    EXPECT_EQ(AppHarness::read(keep_folder / "+Vemokeep_2024-03-09_2" / "notes.txt"), "hello\r\n");
    h.close_main();
}
