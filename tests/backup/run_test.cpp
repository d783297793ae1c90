// The backup run headless, as one table: requests against a system of scratch drives with a scripted shell and
// window, each outcome and what was written.
#include "backup/run.h"
#include "core/backup_record.h"
#include "core/manifest.h"
#include "tests/support/app_harness.h"
#include <chrono>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::Drive;
using vk::backup::Reading;
using vk::backup::Why;
using vk::test::AppHarness;

namespace {

// The window as the run sees it: what it was told, and a close asked for after so many answers.
struct ScriptedWindow : vk::backup::Progress {
    std::vector<Reading> shown;
    int answers_before_close = -1; // -1: never
    void reading(Reading what) override { shown.push_back(what); }
    void hashed(unsigned percent) override {
        percents.push_back(percent);
        if (close_while_hashing)
            answers_before_close = 0;
    }
    std::vector<unsigned> percents;
    bool close_while_hashing = false;
    bool carry_on() override { return answers_before_close < 0 || answers_before_close-- > 0; }
    std::uintptr_t owner() override { return 0x1234; }
};

const std::string kDated = "+Vemokeep_2024-03-09";
const auto kD = Drive::of("d:");
const auto kE = Drive::of("e:");

vk::backup::Request asked(std::optional<Drive> stick, std::optional<Drive> target, std::string initials = "",
                          unsigned keep = 0) {
    vk::backup::Request request;
    request.stick = stick;
    request.target = target;
    request.initials = std::move(initials);
    request.keep = keep;
    request.language = vk::Language::English;
    return request;
}

// Every file's last-write time in the folder moved by `by`: on FAT, what a change of daylight saving does.
void shift_times(const fs::path& folder, std::chrono::seconds by) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), fs::last_write_time(entry.path()) + by);
}

} // namespace

TEST(BackupPipeline, RequestsAndTheirOutcomes) {
    using Snapshot = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        vk::backup::Request request;
        std::function<void(AppHarness&, ScriptedWindow&)> prepare = {};
        Why why = Why::None;
        std::vector<std::string> written = {}; // below the target, beside the stick's unchanged content
        std::vector<Reading> shown = {Reading::Stick, Reading::Nothing, Reading::Backup};
        unsigned recycled = 0;
    };
    const auto backed_up = [](unsigned runs) {
        return [runs](AppHarness& h, ScriptedWindow&) {
            for (unsigned i = 0; i < runs; ++i) {
                ScriptedWindow quiet;
                vk::backup::run(asked(kE, kD), h.system, quiet);
            }
        };
    };
    const std::vector<std::string> last_three = {kDated + "_1", kDated + "_1.ini", kDated + "_1.sha256",
                                                 kDated + "_2", kDated + "_2.ini", kDated + "_2.sha256",
                                                 kDated + "_3", kDated + "_3.ini", kDated + "_3.sha256"};
    std::vector<std::string> all_four = {kDated, kDated + ".ini", kDated + ".sha256"};
    all_four.insert(all_four.end(), last_three.begin(), last_three.end());
    const Case cases[] = {
        {"a backup and its record",
         asked(kE, kD, "AB"),
         {},
         Why::None,
         {kDated + "_AB", kDated + "_AB.ini", kDated + "_AB.sha256"}},
        {"nothing chosen", asked(kE, std::nullopt), {}, Why::NoDrive, {}, {}},
        {"the program's drive unknown", asked(std::nullopt, kD), {}, Why::NoStick, {}, {}},
        {"onto the stick: no record", asked(kE, kE), {}, Why::None, {}},
        {"a close asked for during the walk",
         asked(kE, kD),
         [](AppHarness& h, ScriptedWindow& w) {
             AppHarness::write(h.stick / "Sub" / "x.txt", "x");
             w.answers_before_close = 0;
         },
         Why::NotChecked,
         {},
         {Reading::Stick}},
        {"the copy reports success and copies nothing",
         asked(kE, kD),
         [](AppHarness& h, ScriptedWindow&) {
             h.shell->answer = vk::platform::FileOpOutcome{0, false};
         },
         Why::Incomplete,
         {kDated}},
        {"the copy cancelled after it copied all",
         asked(kE, kD),
         [](AppHarness& h, ScriptedWindow&) { h.shell->fail_after_copy = true; },
         Why::CopyFailed,
         {kDated}},
        {"names that differ only in case",
         asked(kE, kD),
         [](AppHarness& h, ScriptedWindow&) { AppHarness::write(h.stick / "NOTES.TXT", "same"); },
         Why::CaseTwins,
         {},
         {Reading::Stick}},
        {"the last 3 of four",
         asked(kE, kD, "", 3),
         backed_up(3),
         Why::None,
         last_three,
         {Reading::Stick, Reading::Nothing, Reading::Backup},
         1},
        {"the last 3 of four on FAT, daylight saving changed since: the oldest goes all the same",
         asked(kE, kD, "", 3),
         [&](AppHarness& h, ScriptedWindow& w) {
             h.configure([](auto& config) {
                 config.volumes['d'] = {.ready = true,
                                        .serial = 0xFA7,
                                        .file_system = "FAT32",
                                        .free_bytes = 1u << 30,
                                        .total_bytes = 2u << 30};
             });
             backed_up(3)(h, w);
             for (const char* folder : {"", "_1", "_2"})
                 shift_times(h.target / "+Vemokeep" / (kDated + folder), -std::chrono::hours(1));
         },
         Why::None,
         last_three,
         {Reading::Stick, Reading::Nothing, Reading::Backup},
         1},
        {"the last 3 of four, the oldest's files set back since: it stays", asked(kE, kD, "", 3),
         [&](AppHarness& h, ScriptedWindow& w) {
             backed_up(3)(h, w);
             shift_times(h.target / "+Vemokeep" / kDated, -std::chrono::seconds(10));
         },
         Why::None, all_four},
        {"the last 3 of four, the oldest now a junction to where it was moved: it stays", asked(kE, kD, "", 3),
         [&](AppHarness& h, ScriptedWindow& w) {
             backed_up(3)(h, w);
             // Still on the target, where the Recycle Bin would take it.
             fs::rename(h.target / "+Vemokeep" / kDated, h.target / "moved");
             fs::create_directory_symlink(h.target / "moved", h.target / "+Vemokeep" / kDated);
         },
         Why::None, all_four},
        {"so many empty folders that naming them would outgrow the record: recorded, without their names",
         asked(kE, kD),
         [](AppHarness& h, ScriptedWindow&) {
             // 360 paths of 200 characters: 78 KB of names.
             for (int i = 0; i < 360; ++i)
                 fs::create_directories(h.stick / (std::to_string(10 + i / 30) + std::string(98, 'x')) /
                                        (std::to_string(10 + i % 30) + std::string(98, 'y')));
         },
         Why::None,
         {kDated, kDated + ".ini", kDated + ".sha256"}},
        {"all of four", asked(kE, kD, "", 0), backed_up(3), Why::None, all_four},
        {"a close asked for while the backup's content is checked: no record, no manifest",
         asked(kE, kD),
         [](AppHarness& h, ScriptedWindow& w) {
             AppHarness::write(h.stick / "big.bin", std::string(8u << 20, 'x'));
             w.close_while_hashing = true;
         },
         Why::NotChecked,
         {kDated}},
    };
    for (const Case& c : cases) {
        AppHarness h;
        AppHarness::write(h.stick / "notes.txt", "same");
        ScriptedWindow window;
        if (c.prepare)
            c.prepare(h, window);
        const Snapshot stick_before = vk::test::snapshot(h.stick, {"+Vemo/"});
        const auto outcome = vk::backup::run(c.request, h.system, window);
        EXPECT_EQ(outcome.reason.why, c.why) << c.what;
        EXPECT_EQ(window.shown, c.shown) << c.what;
        EXPECT_EQ(outcome.kept.recycled, c.recycled) << c.what;
        if (c.why == Why::None && c.request.target != c.request.stick) {
            EXPECT_FALSE(window.percents.empty()) << c.what;
            EXPECT_TRUE(std::is_sorted(window.percents.begin(), window.percents.end())) << c.what;
        }
        std::vector<std::string> written;
        if (fs::exists(h.target / "+Vemokeep"))
            for (const auto& e : fs::directory_iterator(h.target / "+Vemokeep"))
                written.push_back(e.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written) << c.what;
        EXPECT_EQ(vk::test::snapshot(h.stick, {"+Vemo/", "+Vemokeep/"}), stick_before) << c.what;
        // A complete backup off the stick is recorded, with the folder it names and the sequence it had.
        const bool recorded = c.why == Why::None && c.request.target != c.request.stick;
        EXPECT_EQ(outcome.recorded, recorded) << c.what;
        if (recorded) {
            ASSERT_TRUE(outcome.destination) << c.what;
            const auto record = vk::backup_record::read(
                AppHarness::read(h.target / "+Vemokeep" / vk::backup_record::file_name(outcome.destination->name)));
            ASSERT_TRUE(record) << c.what;
            EXPECT_EQ(record->folder, outcome.destination->name) << c.what;
            EXPECT_EQ(outcome.destination->path(), "d:\\+Vemokeep\\" + outcome.destination->name) << c.what;
            // The manifest holds every file of the backup, and the record its hash.
            const std::string text = AppHarness::read(h.target / "+Vemokeep" / record->manifest);
            EXPECT_EQ(record->manifest_sha256, vk::manifest::hex(h.system.hashing->sha256(text))) << c.what;
            const auto entries = vk::manifest::read(text, outcome.destination->name);
            ASSERT_TRUE(entries) << c.what << "\n" << text;
            EXPECT_EQ(entries->size(), record->files) << c.what;
        }
    }
}
