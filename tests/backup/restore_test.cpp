// Getting a backup back, headless on scratch drives: where the content goes and when it cannot, the restore of a
// linked backup byte for byte and writable, and what the check after it finds.
#include "backup/catalog.h"
#include "backup/inspect.h"
#include "backup/restore.h"
#include "backup/run.h"
#include "core/error.h"
#include "core/text.h"
#include "tests/support/app_harness.h"
#include "tests/support/quiet_window.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using vk::Drive;
using vk::backup::Why;
using vk::test::AppHarness;
using vk::test::QuietWindow;

namespace {

const std::string kParent = "d:\\+Vemokeep";

struct Restore : ::testing::Test {
    AppHarness h;
    // One file at the top, one in a subfolder and a folder without files, so that a restore has to
    // deal with nesting as well as with plain files.
    void SetUp() override {
        AppHarness::write(h.stick / "a.txt", "alpha");
        AppHarness::write(h.stick / "Sub" / "b.txt", "beta");
        fs::create_directories(h.stick / "Empty folder");
    }
    // A backup of the stick with linking, the second of two, so that its files are shared and protected.
    vk::backup::KnownBackup linked_backup() {
        // The first run has no earlier backup to link to. The second finds the same files there
        // and shares them, which is why a link count of 2 is expected later.
        for (int i = 0; i < 2; ++i) {
            vk::backup::Request request;
            request.stick = Drive::of("e:");
            request.target = Drive::of("d:");
            request.link = true;
            QuietWindow window;
            EXPECT_EQ(vk::backup::run(request, h.system, window).reason.why, Why::None);
        }
        const auto volume = h.system.drives->volume(*vk::Drive::of('e'));
        const auto catalog = vk::backup::stick_backups(h.system, *Drive::of("d:"), vk::backup::this_stick(h.system));
        EXPECT_EQ(catalog.backups.size(), 2u);
        // The newest backup comes first, so front() is the second of the two. The empty check
        // keeps a failed run from calling front() on an empty vector.
        return catalog.backups.empty() ? vk::backup::KnownBackup{} : catalog.backups.front();
    }
    fs::path native(const vk::backup::KnownBackup& backup) { return h.target / "+Vemokeep" / backup.folder; }
    // Restores with a progress callback that never asks to stop. The test that cancels calls the
    // restore directly with a callback of its own.
    vk::backup::Restored restore(const vk::backup::KnownBackup& backup, const std::string& into) {
        return vk::backup::restore(h.system, kParent, backup, into, 0x1234, [](unsigned) { return true; });
    }
    // Looks at the owner's write bit only, which is how the protection of linked files shows on
    // the scratch drives.
    static bool writable(const fs::path& file) {
        return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
};

} // namespace

TEST_F(Restore, WhereTheContentGoesAndWhenItCannot) {
    const auto backup = linked_backup();
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> prepare;
        std::string chosen;
        std::string folder; // empty: refused
        Why why = Why::None;
    };
    const std::string name = backup.folder;
    // Drive c: is the harness's system disk. In the case of the taken name, the lower-case folder
    // blocks the plain name and the second folder blocks (2), so (3) is expected. The trailing
    // backslash of the chosen folder must not be doubled in the result.
    const Case cases[] = {
        {"an empty folder takes the content itself", [](AppHarness&) {}, "c:\\new", "c:\\new"},
        {"an empty root, the system's folder aside",
         [](AppHarness& h) { fs::create_directories(h.system_disk / "System Volume Information"); }, "c:\\", "c:\\"},
        {"a folder that holds files gets one named as the backup",
         [](AppHarness& h) { AppHarness::write(h.system_disk / "old" / "x.txt", "x"); }, "c:\\old", "c:\\old\\" + name},
        {"that name taken, in any case: numbered on",
         [&](AppHarness& h) {
             AppHarness::write(h.system_disk / "old" / "x.txt", "x");
             fs::create_directories(h.system_disk / "old" / vk::text::ascii_lower(name));
             fs::create_directories(h.system_disk / "old" / (name + " (2)"));
         },
         "c:\\old\\", "c:\\old\\" + name + " (3)"},
        {"inside a drive's backups folder", [](AppHarness&) {}, "d:\\+Vemokeep\\elsewhere", "", Why::InsideBackups},
        {"the backups folder itself, spelled otherwise", [](AppHarness&) {}, "D:\\+VEMOKEEP", "", Why::InsideBackups},
        {"inside the backup", [](AppHarness&) {}, "d:\\+Vemokeep\\" + name + "\\Sub", "", Why::InsideBackups},
        {"a drive that is not ready",
         [](AppHarness& h) { h.configure([](auto& config) { config.volumes['c'] = {.ready = false}; }); }, "c:\\new",
         "", Why::NotReady},
        {"too little space",
         [](AppHarness& h) {
             // Three bytes free are too few even for a.txt alone, whose content "alpha" takes
             // five.
             h.configure([](auto& config) {
                 config.volumes['c'] = {
                     .ready = true, .serial = 7, .file_system = "NTFS", .free_bytes = 3, .total_bytes = 1u << 20};
             });
         },
         "c:\\new", "", Why::NoSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one backup and one harness, so the disk and the volume settings of c:
        // are reset before each prepare. Otherwise files or a small free space from one case would
        // decide the next.
        fs::remove_all(h.system_disk);
        // For the root as the choice, the path is joined with an empty name, which creates just
        // the disk's own folder and leaves the root empty.
        fs::create_directories(h.system_disk / (c.chosen == "c:\\" ? "" : "new"));
        h.configure([](auto& config) { config.volumes.erase('c'); });
        c.prepare(h);
        // Taken after prepare and compared after the restore, whether it was refused or not: a
        // restore may read the backups but must leave them unchanged.
        const auto before = vk::test::snapshot(h.target);
        const auto restored = restore(backup, c.chosen);
        if (c.folder.empty()) {
            ASSERT_TRUE(restored.refusal);
            EXPECT_EQ(restored.refusal->why, c.why);
            EXPECT_FALSE(fs::exists(h.system_disk / "new" / "a.txt")) << "nothing written";
        } else {
            // Stops the test on an unexpected refusal and prints its reason as a number.
            ASSERT_FALSE(restored.refusal) << static_cast<int>(restored.refusal->why);
            EXPECT_EQ(restored.folder, c.folder);
            EXPECT_TRUE(restored.copied);
            // Each restored file must have been checked and found intact, so the two counts agree.
            EXPECT_EQ(restored.checked.intact, restored.files);
        }
        EXPECT_EQ(vk::test::snapshot(h.target), before) << "the backups as they were";
    }
}

TEST_F(Restore, ALinkedBackupComesBackWholeAndWritableAndStaysIntact) {
    const auto backup = linked_backup();
    const auto restored = restore(backup, "c:\\");
    ASSERT_FALSE(restored.refusal);
    EXPECT_TRUE(restored.copied);
    EXPECT_FALSE(restored.no_manifest);
    EXPECT_EQ(restored.not_writable, 0u);
    // Restoring to the empty root puts the content there without a folder around it, so the two
    // trees can be compared directly.
    EXPECT_EQ(vk::test::snapshot(h.system_disk), vk::test::snapshot(native(backup)));
    for (const auto& entry : fs::recursive_directory_iterator(h.system_disk))
        if (entry.is_regular_file()) {
            EXPECT_TRUE(writable(entry.path())) << entry.path();
            // A count of 1 shows that the file is a copy of its own. If it were a link into the
            // backup, making it writable and editing it would change the backup too.
            EXPECT_EQ(fs::hard_link_count(entry.path()), 1u) << entry.path();
        }
    EXPECT_EQ(restored.checked.intact, restored.files);
    EXPECT_TRUE(restored.checked.missing.empty() && restored.checked.changed.empty() && restored.checked.added.empty());
    // The backup as it was: still shared, protected and intact.
    EXPECT_FALSE(writable(native(backup) / "a.txt"));
    // The two names are those in the first and the second backup.
    EXPECT_EQ(fs::hard_link_count(native(backup) / "a.txt"), 2u);
    EXPECT_EQ(
        vk::backup::inspect_backup(h.system, kParent, backup, [](std::uint64_t, std::uint64_t) { return true; }).intact,
        backup.record.files);
}

namespace {

// The build's hashing; the first restored file it is asked for is changed just before it is read, as a hand might.
struct MeddlingHashing : vk::platform::Hashing {
    // Does the actual work for all three methods. It is only referenced, so it has to outlive this
    // object.
    vk::platform::Hashing& real;
    fs::path file; // the Linux path of the file to change
    // Limits the change to a single read, so a later read of a file with the same ending does not
    // write again.
    std::atomic<bool> done{false};
    // Cancelling: each read waits until the window was asked once after reads began, and that said stop.
    std::atomic<bool> hold{false}, started{false}, asked{false};
    explicit MeddlingHashing(vk::platform::Hashing& r) : real(r) {}
    std::string sha256_file(std::string_view p, const std::function<bool(std::uint64_t)>& progress) override {
        started = true;
        // Gives up after 5000 sleeps of at least a millisecond each, so about five seconds at the
        // earliest. If the callback never answers, the test fails instead of hanging.
        for (int i = 0; hold && !asked && i < 5000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // BETA is as long as beta, so neither the size nor the count of files gives the change
        // away, only the hash. While hold is set nothing is changed, which keeps the cancelled run
        // apart from this one.
        if (!done && !hold && p.ends_with("b.txt")) {
            done = true;
            AppHarness::write(file, "BETA");
        }
        return real.sha256_file(p, progress);
    }
    // Passed straight on: the meddling and the waiting concern only the plain reads above.
    Protected sha256_protected_file(std::string_view p, const std::function<bool(std::uint64_t)>& f) override {
        return real.sha256_protected_file(p, f);
    }
    std::string sha256(std::string_view bytes) override { return real.sha256(bytes); }
};

} // namespace

TEST_F(Restore, TheCheckAfterItNamesWhatDiffersAndSaysWhenItCouldNotCheck) {
    const auto backup = linked_backup();
    MeddlingHashing hashing(*h.system.hashing);
    hashing.file = h.system_disk / "new" / "Sub" / "b.txt";
    auto* real = h.system.hashing;
    // Swapped in after the two backups were made, so their manifest holds the hashes of the
    // unchanged files.
    h.system.hashing = &hashing;
    fs::create_directories(h.system_disk / "new");
    auto restored = restore(backup, "c:\\new");
    ASSERT_FALSE(restored.refusal);
    // The check names files by their path below the backup folder, with a forward slash.
    EXPECT_EQ(restored.checked.changed, std::vector<std::string>{"Sub/b.txt"});
    EXPECT_EQ(restored.checked.intact, restored.files - 1);

    // Cancelled during the check: restored, not checked.
    fs::remove_all(h.system_disk / "new");
    fs::create_directories(h.system_disk / "new");
    hashing.hold = true;
    // The first restore has already set started. Without the reset, the callback below would say
    // stop at its first call, during the copy and not during the check.
    hashing.started = false;
    // Says yes until the first read of the check has begun, so the copy can finish. Then it sets
    // asked, which releases the waiting reads, and says stop.
    restored = vk::backup::restore(h.system, kParent, backup, "c:\\new", 0x1234, [&hashing](unsigned) {
        if (!hashing.started)
            return true;
        hashing.asked = true;
        return false;
    });
    // The fixture's system outlives the local hashing object, so the pointer goes back before that
    // object ends. The last restore below then runs with the real hashing, without any waiting.
    h.system.hashing = real;
    ASSERT_FALSE(restored.refusal) << static_cast<int>(restored.refusal->why) << " " << restored.refusal->path;
    EXPECT_TRUE(restored.copied);
    // Stopping the check is no refusal: copied and stopped are both true, and the files remain.
    EXPECT_TRUE(restored.stopped);
    EXPECT_TRUE(fs::exists(h.system_disk / "new" / "a.txt")) << "what was restored stays";

    // Without its manifest: restored, and said to be unchecked.
    fs::remove(h.target / "+Vemokeep" / (backup.folder + ".sha256"));
    fs::remove_all(h.system_disk / "new");
    fs::create_directories(h.system_disk / "new");
    restored = restore(backup, "c:\\new");
    ASSERT_FALSE(restored.refusal);
    EXPECT_TRUE(restored.no_manifest);
    EXPECT_EQ(AppHarness::read(h.system_disk / "new" / "a.txt"), "alpha");
}
