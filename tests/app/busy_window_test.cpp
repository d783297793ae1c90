// The main window while a run checks the stick and the backup: it says so, and what the user does meanwhile
// starts nothing and changes nothing that is checked.
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

namespace {

const std::string kDated = "+Vemokeep_2024-03-09";
const std::string kSuccess = "Your Backup was successful.\nExit Program:";

} // namespace

TEST(BusyWindow, InputDuringTheChecksStartsNothing) {
    const std::string stick = "Checking the stick \xE2\x80\xA6", backup = "Checking the backup \xE2\x80\xA6";
    const std::string german_stick = "Der Stick wird gepr\u00fcft \u2026";
    const std::string german_backup = "Die Sicherung wird gepr\u00fcft \u2026";
    struct Case {
        const char* what;
        std::string during; // the checking line at which the input comes
        std::function<void(AppHarness&)> input;
        std::vector<std::string> lines; // the checking lines shown, in order; "" while the shell copies
        bool copied;                    // the shell was asked once
        bool ended;                     // closed once the walk had ended, no success claimed
    };
    const auto click = [](const char* control) {
        return [control](AppHarness& h) { h.form("Hauptform").control(control).click(); };
    };
    const auto close = [](AppHarness& h) { h.close_main(); };
    const auto german = [](AppHarness& h) { h.form("frmLanguages").control("Option2").click(); };
    const Case cases[] = {
        {"start button", stick, click("Command1"), {stick, "", backup}, true, false},
        {"menu item and Ctrl+S", stick, click("mnuSicherungstarten"), {stick, "", backup}, true, false},
        {"start button after the copy", backup, click("Command1"), {stick, "", backup}, true, false},
        {"close box during the stick's walk", stick, close, {stick}, false, true},
        {"exit menu during the backup's walk", backup, click("mnuBeenden"), {stick, "", backup}, true, true},
        {"language switch", stick, german, {stick, german_stick, "", german_backup}, true, false},
    };
    for (const Case& c : cases) {
        AppHarness h;
        for (int folder = 0; folder < 5; ++folder)
            AppHarness::write(h.stick / ("folder" + std::to_string(folder)) / "file.txt", "x");
        h.start();
        auto& main = h.form("Hauptform");
        main.control("Drive1").set_drive(*vk::Drive::of("d:"));
        std::vector<std::string> lines; // the checking line at each change, as the window shows it
        bool given = false;
        bool start_offered = false; // the start item not greyed at some pump of the run
        h.front_end.on_pump = [&] {
            start_offered = start_offered || main.control("mnuSicherungstarten").enabled();
            const auto& line = main.control("Label4");
            const std::string shown = line.visible() ? line.text() : "";
            if (lines.empty() || lines.back() != shown)
                lines.push_back(shown);
            if (!given && shown == c.during) {
                given = true;
                c.input(h);
            }
        };
        main.control("Command1").click();
        h.front_end.on_pump = nullptr;

        EXPECT_TRUE(given) << c.what;
        EXPECT_FALSE(start_offered) << c.what << ": the start item was not greyed during the run";
        // How far the check of the content got shows as a percentage after the backup's line; how many of them
        // the window shows depends on the machine's speed.
        std::vector<std::string> steps;
        bool percent_shown = false;
        for (const std::string& line : lines) {
            const bool percent = line.size() > 2 && line.ends_with(" %");
            percent_shown = percent_shown || percent;
            if (!percent)
                steps.push_back(line);
        }
        EXPECT_EQ(steps, c.lines) << c.what;
        EXPECT_EQ(percent_shown, c.copied && !c.ended) << c.what;
        EXPECT_EQ(h.shell->calls.size(), c.copied ? 1u : 0u) << c.what;
        EXPECT_FALSE(fs::exists(h.target / "+Vemokeep" / (kDated + "_1"))) << c.what << ": a second run";
        EXPECT_EQ(h.program->ended(), c.ended) << c.what;
        if (c.ended) {
            EXPECT_EQ(AppHarness::read(h.settings()),
                      "[Hauptform]\r\nDrive1=1\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n")
                << c.what;
            EXPECT_FALSE(main.loaded()) << c.what;
        } else {
            const bool german_now = c.what == std::string("language switch");
            EXPECT_EQ(main.control("Label3").text(),
                      german_now ? "Der Sicherungsvorgang war erfolgreich. Klicken sie OK um das Programm zu beenden."
                                 : kSuccess)
                << c.what;
            EXPECT_TRUE(main.control("Command3").visible()) << c.what;
            EXPECT_TRUE(main.control("mnuSicherungstarten").enabled()) << c.what << ": the start item stays greyed";
        }
    }
}

// The shell's copy holds the thread: what the user presses meanwhile waits, and must start nothing once the outcome
// shows, as it was meant for a window that is no longer there.
TEST(BusyWindow, InputDuringTheCopyStartsNothingLater) {
    struct Pressing : vk::test::RecordingShell {
        Pressing(vk::platform::Shell& real, vk::test::RecordingFrontEnd& front_end, AppHarness& h)
            : RecordingShell(real), front_end_(front_end), h_(h) {}
        vk::platform::FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from,
                                                   std::string_view to, std::uint16_t flags) override {
            auto& main = h_.form("Hauptform");
            front_end_.waiting_input.push_back([&main] { main.control("mnuSicherungstarten").click(); });
            front_end_.waiting_input.push_back([&main] { main.control("Command1").click(); });
            return RecordingShell::file_operation(owner, func, from, to, flags);
        }
        vk::test::RecordingFrontEnd& front_end_;
        AppHarness& h_;
    };
    AppHarness h;
    AppHarness::write(h.stick / "file.txt", "x");
    Pressing pressing(*h.shell, h.front_end, h);
    h.system.shell = &pressing;
    h.start();
    auto& main = h.form("Hauptform");
    main.control("Drive1").set_drive(*vk::Drive::of("d:"));
    main.control("Command1").click();
    // The loop takes what still waits.
    for (auto& input : std::vector(h.front_end.waiting_input))
        input();
    EXPECT_EQ(pressing.calls.size(), 1u) << "a second run";
    EXPECT_FALSE(fs::exists(h.target / "+Vemokeep" / (kDated + "_1")));
    EXPECT_TRUE(main.control("Command3").visible());
}
