// The check of what a copy left on the target, and the completion view when a shell claims too much.
#include "app/backup_check.h"
#include "support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

TEST(BackupCheck, NamesKindsAndSizesMustMatch) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage; // applied to the copy
        bool complete;
    };
    const Case cases[] = {
        {"identical", [](const fs::path&) {}, true},
        {"an extra file in the copy", [](const fs::path& c) { AppHarness::write(c / "extra", "x"); }, true},
        {"names differ only in case", [](const fs::path& c) { fs::rename(c / "Sub", c / "sub"); }, true},
        {"a file missing", [](const fs::path& c) { fs::remove(c / "Sub" / "b.txt"); }, false},
        {"a file cut short", [](const fs::path& c) { fs::resize_file(c / "a.bin", 3); }, false},
        {"an empty folder missing", [](const fs::path& c) { fs::remove(c / "empty"); }, false},
        {"a folder where a file was",
         [](const fs::path& c) {
             fs::remove(c / "a.bin");
             fs::create_directory(c / "a.bin");
         },
         false},
        {"the copy missing", [](const fs::path& c) { fs::remove_all(c); }, false},
    };
    for (const Case& c : cases) {
        AppHarness h;
        AppHarness::write(h.stick / "a.bin", std::string(1000, '\x01'));
        AppHarness::write(h.stick / "Sub" / "b.txt", "b");
        fs::create_directories(h.stick / "empty");
        fs::copy(h.stick, h.target / "copy", fs::copy_options::recursive);
        c.damage(h.target / "copy");
        EXPECT_EQ(vk::app::backup_complete(*h.system.files, "\\", "d:\\copy"), c.complete) << c.what;
    }
}

TEST(BackupCheck, TheFolderTheCopyWentIntoIsLeftOut) {
    AppHarness h;
    AppHarness::write(h.stick / "a.txt", "a");
    AppHarness::write(h.stick / "+Vemokeep" / "old" / "x.txt", "earlier backup");
    AppHarness::write(h.stick / "+Vemokeep" / "new" / "a.txt", "a");
    EXPECT_TRUE(vk::app::backup_complete(*h.system.files, "\\", "e:\\+Vemokeep\\new", "+Vemokeep"));
    EXPECT_FALSE(vk::app::backup_complete(*h.system.files, "\\", "e:\\+Vemokeep\\new"));
}

TEST(BackupCheck, AShellThatClaimsSuccessForNothingIsNotBelieved) {
    AppHarness h;
    AppHarness::write(h.stick / "a.txt", "a");
    h.shell->answer = vk::platform::FileOpOutcome{0, false}; // says done, copies nothing
    h.start();
    auto& main = h.form("Hauptform");
    main.control("Drive1").set_drive("d:");
    main.control("Command1").click();
    EXPECT_EQ(main.control("Label3").text(), "Your Backup was not successful.\nExit Program:");
}
