// The stick's last backup, as the main window's idle line names it: on each fixed drive the highest sequence
// whose folder still holds what its record says, and across drives the latest date and time.
#include "backup/last.h"
#include "backup/run.h"
#include "core/backup_record.h"
#include "tests/support/app_harness.h"
#include <chrono>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::Drive;
using vk::test::AppHarness;

namespace {

// Lets a backup run without a window: it drops the progress reports, never asks the run to stop
// and gives 0 as the owner.
struct Quiet : vk::backup::Progress {
    void reading(vk::backup::Reading) override {}
    void hashed(unsigned) override {}
    bool carry_on() override { return true; }
    std::uintptr_t owner() override { return 0; }
};

// The day follows in two digits: 9 gives "+Vemokeep_2024-03-09", which also makes the names sort
// by date.
const std::string kDated = "+Vemokeep_2024-03-";

// A complete backup of the stick onto `drive`, made on the day of March given at `hour` by the PC's clock.
void back_up(AppHarness& h, char drive, int day, int hour = 10) {
    // Set before the run, which dates the backup by this clock. The sequence follows the order of
    // the calls instead, so a later call may carry an earlier date.
    h.clock.date = {2024, 3, day};
    h.clock.hour = hour;
    vk::backup::Request request;
    request.stick = Drive::of("e:");
    request.target = Drive::of(drive);
    request.language = vk::Language::English;
    Quiet quiet;
    const auto outcome = vk::backup::run(request, h.system, quiet);
    // A failed ASSERT leaves only this helper; the case that called it goes on.
    ASSERT_TRUE(outcome.recorded) << drive << " " << day;
}

// Looks under the harness's target folder, which is drive D:, so it does not find backups made
// onto 'c'.
fs::path folder_of(AppHarness& h, int day) {
    return h.target / "+Vemokeep" / (kDated + (day < 10 ? "0" : "") + std::to_string(day));
}

// Replaces the whole volume entry of D:, and is called before the backups so that they are made on
// FAT.
void on_fat(AppHarness& h) {
    h.configure([](auto& config) {
        config.volumes['d'] = {
            .ready = true, .serial = 0xFA7, .file_system = "FAT32", .free_bytes = 1u << 30, .total_bytes = 2u << 30};
    });
}

// Moves the files' times only, not the folders'. The record lies beside the backup's folder and
// keeps the times it noted.
void shift_times(const fs::path& folder, std::chrono::seconds by) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), fs::last_write_time(entry.path()) + by);
}

} // namespace

// Each case makes its own backups in a fresh harness, then compares what last_backup finds, as one
// string of date and drive, with the expected one.
TEST(LastBackup, TheHighestSequenceAsRecordedOnEachDriveAndTheLatestAcrossThem) {
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> prepare;
        std::string shown; // "<date> on <drive>", or empty for none
    };
    const Case cases[] = {
        {"the PC's clock set back: the newer backup, with the older date",
         [](AppHarness& h) {
             // Day 12 gets sequence 1 and day 1 gets sequence 2, so the higher sequence wins over
             // the later date.
             back_up(h, 'd', 12);
             back_up(h, 'd', 1);
         },
         "2024-03-01 on D:"},
        {"the newest written into since: the one before",
         [](AppHarness& h) {
             back_up(h, 'd', 9);
             back_up(h, 'd', 12);
             // One file more than the record counts is enough to pass over day 12.
             AppHarness::write(folder_of(h, 12) / "new work.txt", "saved into the backup");
         },
         "2024-03-09 on D:"},
        {"the newest now a junction to where it was moved: the one before",
         [](AppHarness& h) {
             back_up(h, 'd', 9);
             back_up(h, 'd', 12);
             // The moved folder is still whole, so it is the link in its place that rules day 12
             // out.
             fs::rename(folder_of(h, 12), h.root / "moved");
             fs::create_directory_symlink(h.root / "moved", folder_of(h, 12));
         },
         "2024-03-09 on D:"},
        {"on FAT, daylight saving changed since: the newest still",
         [](AppHarness& h) {
             on_fat(h);
             back_up(h, 'd', 9);
             back_up(h, 'd', 12);
             // Every file moves by the same whole hour, which on FAT does not count as a change.
             shift_times(folder_of(h, 9), std::chrono::hours(1));
             shift_times(folder_of(h, 12), std::chrono::hours(1));
         },
         "2024-03-12 on D:"},
        {"one sequence twice on a drive (one record rewritten): the folder whose name sorts later",
         [](AppHarness& h) {
             back_up(h, 'd', 12);
             back_up(h, 'd', 9);
             const fs::path ini = folder_of(h, 9).string() + ".ini";
             auto record = vk::backup_record::read(AppHarness::read(ini));
             ASSERT_TRUE(record);
             // Day 9, made second, had sequence 2 and would win. Now both have 1, and the name
             // ending in 12 sorts after the one ending in 09.
             record->sequence = 1;
             AppHarness::write(ini, vk::backup_record::write(*record));
         },
         "2024-03-12 on D:"},
        {"one day on two drives: the later time, on the drive listed last",
         [](AppHarness& h) {
             // The dates are equal, so only the hours, 10 and 11, can decide. The next case swaps
             // the drives, so that taking simply the first or the last drive would fail one of the
             // two.
             back_up(h, 'c', 9, 10);
             back_up(h, 'd', 9, 11);
         },
         "2024-03-09 on D:"},
        {"one day on two drives: the later time, on the drive listed first",
         [](AppHarness& h) {
             back_up(h, 'd', 9, 10);
             back_up(h, 'c', 9, 11);
         },
         "2024-03-09 on C:"},
        {"the identity kept after the stick's serial changed: its backups are no longer the stick's",
         [](AppHarness& h) {
             back_up(h, 'd', 9);
             // Only the volume entry changes; the identity file stays on the stick. The identity
             // alone therefore does not make the backup this stick's.
             h.configure([](auto& config) {
                 config.volumes['e'] = {.ready = true,
                                        .label = "STICK",
                                        .serial = 0x0BAD0BAD,
                                        .file_system = "FAT32",
                                        .free_bytes = 1u << 30,
                                        .total_bytes = 2u << 30};
             });
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        // Gives each backup a file of the stick's own to hold.
        AppHarness::write(h.stick / "notes.txt", "hello");
        c.prepare(h);
        const auto last = vk::backup::last_backup(h.system);
        // No backup found becomes the empty string, which the last case expects.
        EXPECT_EQ(last ? last->date + " on " + last->drive.shown() : "", c.shown);
    }
}
