// Damaged settings and initials files, and a settings folder that is missing or read-only: the program
// starts, shows what the files allow and keeps the other values.
#include "core/initials_codec.h"
#include "platform/profile.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

namespace {

std::string binary_junk(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned v = 12345;
    for (auto& b : bytes) {
        v = v * 1103515245u + 12345u;
        b = static_cast<char>(v >> 16);
    }
    return bytes;
}

struct Outcome {
    std::string drive;
    bool english;
};

Outcome run_with_settings(const std::string& content) {
    AppHarness h;
    AppHarness::write(h.settings(), content);
    h.start();
    const auto drive = h.form("Hauptform").control("Drive1").drive();
    return {drive ? drive->path() : "", h.form("frmLanguages").control("Option1").value() != 0};
}

} // namespace

TEST(BadSettings, NeverStopTheProgram) {
    struct Case {
        const char* what;
        std::string content;
        Outcome expected;
    };
    const std::string good = "[Hauptform]\r\nDrive1=1\r\n[frmLanguages]\r\nOption1=";
    const std::string huge = good + std::string(1 << 16, '7') + "\r\n";
    // Past the size of any settings file: not read at all, so the values in it count for nothing.
    const std::string oversized = good + "-1\r\n;" + std::string(vk::platform::kMaxSettingsBytes, ' ') + "\r\n";
    const Case cases[] = {
        {"empty file", "", {"e:", false}},
        {"truncated line", "[Hauptform]\r\nDri", {"e:", false}},
        {"truncated section", "[Hauptf", {"e:", false}},
        {"binary", binary_junk(4096), {"e:", false}},
        {"huge value: 255 sevens are a number", huge, {"d:", true}},
        {"larger than a settings file can be", oversized, {"e:", false}},
        {"drive and language as words", "[Hauptform]\r\nDrive1=two\r\n[frmLanguages]\r\nOption1=yes\r\n", {"c:", true}},
        {"numbers out of range", "[Hauptform]\r\nDrive1=99999\r\n[frmLanguages]\r\nOption2=1e400\r\n", {"c:", true}},
        {"hand-edited with spaces",
         "[hauptform]\r\n Drive1 = 1 \r\n\r\n; note\r\n[FRMLANGUAGES]\r\nOption2 = -1\r\n",
         {"d:", false}},
        {"value of 300 characters", "[Hauptform]\r\nDrive1=" + std::string(300, '1') + "\r\n", {"c:", false}},
    };
    for (const Case& c : cases) {
        const Outcome got = run_with_settings(c.content);
        EXPECT_EQ(got.drive, c.expected.drive) << c.what;
        EXPECT_EQ(got.english, c.expected.english) << c.what;
    }
}

TEST(BadSettings, ABadValueLosesNoOtherValue) {
    AppHarness h;
    const std::string content =
        "[Hauptform]\r\nDrive1=x\r\n[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n[Other]\r\nK=V\r\n";
    AppHarness::write(h.settings(), content);
    h.start();
    h.form("Hauptform").control("Drive1").set_drive(*vk::Drive::of("d:"));
    h.close_main();
    EXPECT_EQ(AppHarness::read(h.settings()),
              "[Hauptform]\r\nDrive1=1\r\n[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n[Other]\r\nK=V\r\n");
}

TEST(BadSettings, MissingOrReadOnlySettingsFolder) {
    {
        AppHarness h; // no "+Vemo/+Vemokeep/" below the program's folder until the initials window makes it
        fs::create_directories(h.stick / "elsewhere");
        h.start();
        EXPECT_TRUE(fs::is_directory(h.stick / "+Vemo" / "+Vemokeep"));
        h.close_main();
        EXPECT_EQ(AppHarness::read(h.settings()),
                  "[Hauptform]\r\nDrive1=0\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n");
    }
    {
        AppHarness h;
        AppHarness::write(h.settings(), "[Hauptform]\r\nDrive1=1\r\n");
        fs::permissions(h.settings(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        h.start();
        h.form("Hauptform").control("Drive1").set_drive(*vk::Drive::of("e:"));
        h.close_main(); // the write is refused and goes unnoticed
        EXPECT_TRUE(h.program->ended());
        h.start();
        EXPECT_EQ(h.form("Hauptform").control("Drive1").drive(), vk::Drive::of("d:"));
    }
}

TEST(BadInitials, NeverStopTheProgram) {
    struct Case {
        const char* what;
        std::string content;
        std::string shown;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"truncated", "\"A", ""},
        {"binary", binary_junk(64), ""},
        {"huge", "\"" + std::string(1 << 15, 'Z') + "\"\r\n", "ZZZZ"},
        {"larger than an initials file can be", "\"" + std::string(vk::initials_codec::kMaxFileBytes, 'Z') + "\"\r\n",
         ""},
        {"unquoted", "ABCDEF\r\n", "BCDE"},
    };
    for (const Case& c : cases) {
        AppHarness h;
        AppHarness::write(h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_Initialen.txt", c.content);
        h.start();
        h.form("Hauptform").control("Drive1").set_drive(*vk::Drive::of("d:"));
        h.form("Hauptform").control("Command1").click();
        const std::string shown = h.form("frmInitialen").control("Text1").text();
        if (c.what == std::string("binary")) {
            // Whatever the junk decodes to, it stays within the box and out of the path's syntax.
            EXPECT_LE(shown.size(), 4u * 3) << c.what;
        } else {
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        EXPECT_EQ(fs::exists(h.target / "+Vemokeep"), true) << c.what;
        EXPECT_TRUE(h.form("Hauptform").control("Label3").visible()) << c.what;
    }
}
