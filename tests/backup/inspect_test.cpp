// Checking a backup years later: the stick's backups on a drive, and one backup held against its manifest, on
// scratch drives with the build's real hashing (behind one that refuses files where a read must fail). Nothing
// a check does may write.
#include "backup/inspect.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/manifest.h"
#include "tests/support/app_harness.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using vk::backup::Inspection;
using vk::backup::KnownBackup;
using vk::test::AppHarness;

namespace {

const std::string kIdentity = "3F2A9C0B51E84D7A96C1E0B2D4F60A18";
constexpr std::uint32_t kSerial = 0x1A2B3C4D;
const auto kD = *vk::Drive::of("d:");

struct Inspect : ::testing::Test {
    AppHarness h;
    fs::path keep = h.target / "+Vemokeep";

    // A complete backup as a run leaves it: the folder, its manifest and its record naming the manifest's hash,
    // counting its folders and naming the empty ones `named` (all of them unless told; none, as an earlier version
    // wrote it).
    vk::backup_record::Record back_up(const std::string& folder, std::uint64_t sequence,
                                      const std::map<std::string, std::string>& files, bool with_manifest = true,
                                      const std::vector<std::string>& empty = {},
                                      std::optional<std::vector<std::string>> named = std::nullopt) {
        std::vector<vk::manifest::Entry> entries;
        std::set<std::string> folders;
        const auto with_parents = [&folders](const std::string& path) {
            for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
                folders.insert(path.substr(0, slash));
        };
        for (const std::string& path : empty) {
            fs::create_directories(keep / folder / path);
            with_parents(path + "/");
        }
        for (const auto& [path, bytes] : files) {
            with_parents(path);
            AppHarness::write(keep / folder / path, bytes);
            std::string windows = "d:\\+Vemokeep\\" + folder + "\\" + path;
            std::replace(windows.begin(), windows.end(), '/', '\\');
            entries.push_back({path, vk::manifest::hex(h.system.hashing->sha256_file(windows, {}))});
        }
        vk::backup_record::Record record;
        record.folder = folder;
        record.date = "2026-12-24";
        record.time = "10:15:03.250";
        record.sequence = sequence;
        record.identity = kIdentity;
        record.serial = kSerial;
        record.label = "STICK";
        record.files = files.size();
        record.folders = folders.size();
        record.empty_folders = named.value_or(empty);
        record.program = "+Vemokeep v1.0.1.9";
        if (with_manifest) {
            const std::string text = vk::manifest::write(folder, entries);
            AppHarness::write(keep / vk::manifest::file_name(folder), text);
            record.manifest = vk::manifest::file_name(folder);
            record.manifest_sha256 = vk::manifest::hex(h.system.hashing->sha256(text));
        }
        write_record(record);
        return record;
    }
    void write_record(const vk::backup_record::Record& record) {
        h.system.files->write_unicode_text("d:\\+Vemokeep\\" + vk::backup_record::file_name(record.folder),
                                           vk::backup_record::write(record));
    }
    std::vector<KnownBackup> known() { return vk::backup::stick_backups(h.system, kD, {kIdentity, kSerial}).backups; }
};

const std::map<std::string, std::string> kFiles{
    {"docs/plan.txt", "the plan\r\n"},
    {"notes.txt", "hello"},
    {"empty.txt", ""},
    {"photos/2026/a.jpg", std::string(3 << 20, '\x5A')}, // more than one chunk of the hashing
};
const std::vector<std::string> kEmpty{"empty", "photos/none"};

} // namespace

TEST_F(Inspect, TheSticksBackupsNewestFirstThoseWithoutAManifestToo) {
    back_up("+Vemokeep_2026-12-22", 1, {{"a.txt", "a"}});
    back_up("+Vemokeep_2026-12-24", 3, {{"a.txt", "a"}});
    back_up("+Vemokeep_2026-12-23", 2, {{"a.txt", "a"}}, false);
    // Another stick's, one whose record names another folder, one whose record was edited, one without a record.
    auto other = back_up("+Vemokeep_2026-12-25", 4, {{"a.txt", "a"}});
    other.identity = "FFEEDDCCBBAA99887766554433221100";
    write_record(other);
    auto moved = back_up("+Vemokeep_2026-12-26", 5, {{"a.txt", "a"}});
    moved.folder = "+Vemokeep_2026-12-27";
    h.system.files->write_unicode_text("d:\\+Vemokeep\\+Vemokeep_2026-12-26.ini", vk::backup_record::write(moved));
    back_up("+Vemokeep_2026-12-28", 6, {{"a.txt", "a"}});
    std::string edited = AppHarness::read(keep / "+Vemokeep_2026-12-28.ini");
    edited.replace(edited.find("Files=1"), 7, "Files=2");
    AppHarness::write(keep / "+Vemokeep_2026-12-28.ini", edited);
    AppHarness::write(keep / "+Vemokeep_2026-12-29" / "a.txt", "a");

    std::vector<std::string> folders;
    for (const KnownBackup& b : known()) {
        folders.push_back(b.folder);
        EXPECT_EQ(b.record.folder, b.folder);
    }
    EXPECT_EQ(folders,
              (std::vector<std::string>{"+Vemokeep_2026-12-24", "+Vemokeep_2026-12-23", "+Vemokeep_2026-12-22"}));
    EXPECT_TRUE(vk::backup::stick_backups(h.system, kD, {"", kSerial}).backups.empty())
        << "a stick without identity has none";
    EXPECT_TRUE(vk::backup::stick_backups(h.system, kD, {kIdentity, kSerial + 1}).backups.empty()) << "another volume";
    EXPECT_TRUE(vk::backup::stick_backups(h.system, *vk::Drive::of("c:"), {kIdentity, kSerial}).backups.empty())
        << "no +Vemokeep";
}

TEST_F(Inspect, WhatTheCheckFinds) {
    struct Case {
        const char* what;
        std::function<void(Inspect&)> after; // what happened to the backup since
        Inspection expected;
        std::optional<std::vector<std::string>> named{}; // the empty folders the record names, when not all
    };
    const std::string folder = "+Vemokeep_2026-12-24";
    const fs::path in = keep / folder;
    const fs::path manifest = keep / (folder + ".sha256");
    const Case cases[] = {
        {"untouched", [](Inspect&) {}, {.intact = 4}},
        {"one byte changed",
         [&](Inspect&) { AppHarness::write(in / "docs" / "plan.txt", "the plan\r\r"); },
         {.intact = 3, .changed = {"docs/plan.txt"}}},
        {"a file missing", [&](Inspect&) { fs::remove(in / "notes.txt"); }, {.intact = 3, .missing = {"notes.txt"}}},
        {"files added",
         [&](Inspect&) {
             AppHarness::write(in / "photos" / "b.jpg", "new");
             AppHarness::write(in / "later.txt", "");
         },
         {.intact = 4, .added = {"later.txt", "photos/b.jpg"}}},
        {"a name changed only in case",
         [&](Inspect&) { fs::rename(in / "docs" / "plan.txt", in / "docs" / "Plan.txt"); },
         {.intact = 3, .missing = {"docs/plan.txt"}, .added = {"docs/Plan.txt"}}},
        {"the manifest changed by a byte",
         [&](Inspect&) {
             std::string text = AppHarness::read(manifest);
             text[0] = text[0] == '0' ? '1' : '0';
             AppHarness::write(manifest, text);
         },
         {.damaged_manifest = true}},
        {"the manifest rewritten to match changed files",
         [&](Inspect&) {
             AppHarness::write(in / "notes.txt", "changed");
             AppHarness::write(manifest, vk::manifest::write(folder, {{"notes.txt", std::string(64, 'a')}}));
         },
         {.damaged_manifest = true}},
        {"the manifest gone", [&](Inspect&) { fs::remove(manifest); }, {.no_manifest = true}},
        {"the manifest's name in another case",
         [&](Inspect&) { fs::rename(manifest, keep / (folder + ".SHA256")); },
         {.no_manifest = true}},
        {"the folder gone", [&](Inspect&) { fs::remove_all(in); }, {.unreadable = "d:\\+Vemokeep\\" + folder}},
        {"an empty folder removed",
         [&](Inspect&) { fs::remove(in / "photos" / "none"); },
         {.intact = 4, .missing = {"photos/none/"}}},
        {"a folder removed with its file",
         [&](Inspect&) { fs::remove_all(in / "docs"); },
         {.intact = 3, .missing = {"docs/", "docs/plan.txt"}}},
        {"folders added, one with a file",
         [&](Inspect&) {
             fs::create_directories(in / "later");
             AppHarness::write(in / "photos" / "more" / "b.jpg", "new");
         },
         {.intact = 4, .added = {"later/", "photos/more/", "photos/more/b.jpg"}}},
        {"a junction inside to a folder elsewhere, not walked into",
         [&](Inspect& t) {
             AppHarness::write(t.h.root / "outside" / "theirs.txt", "not the backup's");
             fs::create_directory_symlink(t.h.root / "outside", in / "elsewhere");
         },
         {.intact = 4, .added = {"elsewhere/"}}},
        {"a folder of the backup now a junction to its copy",
         [&](Inspect& t) {
             fs::rename(in / "docs", t.h.root / "docs");
             fs::create_directory_symlink(t.h.root / "docs", in / "docs");
         },
         {.intact = 3, .missing = {"docs/plan.txt"}, .changed = {"docs/"}}},
        {"the backup folder itself now a junction to its copy",
         [&](Inspect& t) {
             fs::rename(in, t.h.root / "copy");
             fs::create_directory_symlink(t.h.root / "copy", in);
         },
         {.linked = true}},
        {"an empty folder removed, the record naming none",
         [&](Inspect&) { fs::remove(in / "empty"); },
         {.intact = 4, .unnamed_missing = 1},
         std::vector<std::string>{}},
        {"an empty folder removed, the record's list cut short: counted, not named",
         [&](Inspect&) { fs::remove(in / "empty"); },
         {.intact = 4, .unnamed_missing = 1},
         std::vector<std::string>{"photos/none"}},
        {"an empty folder added, the record naming none",
         [&](Inspect&) { fs::create_directories(in / "later"); },
         {.intact = 4, .unnamed_added = 1},
         std::vector<std::string>{}},
        {"a folder with a file removed, the record naming none",
         [&](Inspect&) { fs::remove_all(in / "docs"); },
         {.intact = 3, .missing = {"docs/", "docs/plan.txt"}},
         std::vector<std::string>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(keep);
        back_up(folder, 1, kFiles, true, kEmpty, c.named);
        const auto backups = known(); // as the window lists them before the check
        ASSERT_EQ(backups.size(), 1u);
        c.after(*this);
        const auto before = vk::test::snapshot(h.target);
        std::uint64_t last_done = 0, total = 0;
        bool backwards = false;
        const Inspection found = vk::backup::inspect_backup(h.system, "d:\\+Vemokeep", backups[0],
                                                            [&](std::uint64_t done, std::uint64_t all) {
                                                                backwards = backwards || done < last_done;
                                                                last_done = done;
                                                                total = all;
                                                                return true;
                                                            });
        EXPECT_EQ(found.intact, c.expected.intact);
        EXPECT_EQ(found.missing, c.expected.missing);
        EXPECT_EQ(found.changed, c.expected.changed);
        EXPECT_EQ(found.added, c.expected.added);
        EXPECT_EQ(found.unnamed_missing, c.expected.unnamed_missing);
        EXPECT_EQ(found.unnamed_added, c.expected.unnamed_added);
        EXPECT_EQ(found.linked, c.expected.linked);
        EXPECT_EQ(found.damaged_manifest, c.expected.damaged_manifest);
        EXPECT_EQ(found.no_manifest, c.expected.no_manifest);
        EXPECT_EQ(found.unreadable, c.expected.unreadable);
        EXPECT_FALSE(found.stopped);
        EXPECT_FALSE(backwards);
        EXPECT_EQ(last_done, total) << "the last word is all of it";
        EXPECT_EQ(vk::test::snapshot(h.target), before) << "a check writes nothing";
    }
}

TEST_F(Inspect, AStopEndsTheCheckWithNothingKnown) {
    // Stopped before the first file, and while the files are hashed: nothing is heard after the stop. (That the
    // files under way end within a chunk is the workers' own test.)
    auto files = kFiles;
    files["photos/2026/b.jpg"] = std::string(3 << 20, '\x5B');
    for (const std::uint64_t stop_at : {std::uint64_t{0}, std::uint64_t{1} << 20}) {
        SCOPED_TRACE(stop_at);
        fs::remove_all(keep);
        back_up("+Vemokeep_2026-12-24", 1, files);
        AppHarness::write(keep / "+Vemokeep_2026-12-24" / "notes.txt", "changed");
        const auto before = vk::test::snapshot(h.target);
        int after_stop = -1;
        const Inspection found = vk::backup::inspect_backup(h.system, "d:\\+Vemokeep", known().at(0),
                                                            [&](std::uint64_t done, std::uint64_t) {
                                                                if (after_stop >= 0 || done >= stop_at)
                                                                    ++after_stop;
                                                                return after_stop < 0;
                                                            });
        EXPECT_TRUE(found.stopped);
        EXPECT_EQ(after_stop, 0) << "no word after the stop";
        EXPECT_EQ(found.intact, 0u);
        EXPECT_TRUE(found.changed.empty() && found.missing.empty() && found.added.empty());
        EXPECT_EQ(vk::test::snapshot(h.target), before);
    }
}

namespace {

// Refuses the files named, each once those before it in the list were refused: the order of failing is the
// test's, whatever the threads do.
struct RefusingHashing : vk::platform::Hashing {
    RefusingHashing(vk::platform::Hashing& real, std::vector<std::string> refused)
        : real(real), refused(std::move(refused)) {}
    vk::platform::Hashing& real;
    const std::vector<std::string> refused; // names, in the order they fail
    std::atomic<std::size_t> failed{0};
    std::string sha256_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) override {
        const std::string name(path.substr(path.rfind('\\') + 1));
        const auto at = std::find(refused.begin(), refused.end(), name);
        if (at == refused.end())
            return real.sha256_file(path, progress);
        // Given up on after a while, so a single worker, which never reaches the later file, ends all the same.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (failed.load() < static_cast<std::size_t>(at - refused.begin()) &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++failed;
        throw vk::Error("cannot read");
    }
    Protected sha256_protected_file(std::string_view path,
                                    const std::function<bool(std::uint64_t)>& progress) override {
        return {sha256_file(path, progress), Protection::Had};
    }
    std::string sha256(std::string_view bytes) override { return real.sha256(bytes); }
};

} // namespace

// The first as the listing gives them, as one reading after another finds it, though the later ones fail sooner.
TEST_F(Inspect, TheFirstUnreadableFileIsNamedThoughALaterOneFailedSooner) {
    const std::string folder = "+Vemokeep_2026-12-24";
    const std::vector<std::set<std::string>> cases = {
        {"a.txt"},
        {"b.txt", "d.txt"},
        {"a.txt", "b.txt", "c.txt", "d.txt"},
    };
    for (const auto& unreadable : cases) {
        fs::remove_all(keep);
        back_up(folder, 1, {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}});
        std::vector<std::string> failing; // the last listed first
        for (const auto& entry : h.system.files->list_folder("d:\\+Vemokeep\\" + folder))
            if (unreadable.contains(entry.name))
                failing.insert(failing.begin(), entry.name);
        SCOPED_TRACE(failing.back());
        vk::platform::Hashing& real = *h.system.hashing;
        RefusingHashing refusing(real, failing);
        h.system.hashing = &refusing;
        const Inspection found = vk::backup::inspect_backup(h.system, "d:\\+Vemokeep", known().at(0),
                                                            [](std::uint64_t, std::uint64_t) { return true; });
        h.system.hashing = &real;
        EXPECT_EQ(found.unreadable, "d:\\+Vemokeep\\" + folder + "\\" + failing.back());
        EXPECT_FALSE(found.stopped);
        EXPECT_EQ(found.intact, 0u);
    }
}
