// The check after the copy on real files: what must have arrived as the walk found it.
#include "backup/verify.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::backup::Missing;
using vk::test::AppHarness;

namespace {

// Keeps the order in which verify_arrival reported the entries, so a test that compares these
// lines unsorted checks that order too. The last branch takes whatever is not one of the three
// kinds named before it: a further kind added to Missing::What would read " changed" here until it
// gets a branch of its own.
std::vector<std::string> described(const vk::backup::Arrival& arrival) {
    std::vector<std::string> lines;
    for (const Missing& m : arrival.missing)
        lines.push_back(m.path + (m.what == Missing::What::Missing     ? " missing"
                                  : m.what == Missing::What::OtherKind ? " other kind"
                                  : m.what == Missing::What::OtherSize ? " other size"
                                                                       : " changed"));
    return lines;
}

// As the shell copies: every file with its last-write time.
void copy_keeping_times(const fs::path& from, const fs::path& to) {
    // Makes the folder itself but not its parents, so the parent of the destination must already
    // exist.
    fs::copy(from, to, fs::copy_options::recursive);
    // A second pass, because fs::copy does not promise to carry last-write times over; without it
    // intact files could read as changed. Folders keep whatever time the copy gave them.
    for (const auto& entry : fs::recursive_directory_iterator(from))
        if (entry.is_regular_file())
            fs::last_write_time(to / fs::relative(entry.path(), from), entry.last_write_time());
}

// The folder "d:\\copy" on a target of that file system.
const vk::backup::Destination kCopy{*vk::Drive::of("d:"), "d:", "copy"};
// The drive is the one kCopy names; only the file system name varies, and with it how far apart
// two times may be and still count as equal.
vk::backup::FoundDrive target(const char* file_system) {
    return {*vk::Drive::of("d:"), {.ready = true, .file_system = file_system}};
}

} // namespace

// Each case copies a small tree, damages the copy alone and compares it with a walk of the stick.
// Additions to the copy and a change of case in a name must yield no line.
TEST(BackupVerify, EveryEntryMustArriveAsTheSameKindSizeAndTime) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage; // applied to the copy
        std::vector<std::string> missing;
    };
    // Expected lines follow byte order at the top level, where capitals come before small letters:
    // Sub, a.bin, empty. What a folder held comes right after the folder.
    const Case cases[] = {
        {"identical", [](const fs::path&) {}, {}},
        {"an extra file in the copy", [](const fs::path& c) { AppHarness::write(c / "extra", "x"); }, {}},
        {"names differ only in case", [](const fs::path& c) { fs::rename(c / "Sub", c / "sub"); }, {}},
        {"a file missing", [](const fs::path& c) { fs::remove(c / "Sub" / "b.txt"); }, {"Sub\\b.txt missing"}},
        {"a file cut short", [](const fs::path& c) { fs::resize_file(c / "a.bin", 3); }, {"a.bin other size"}},
        {"a file longer in the copy",
         [](const fs::path& c) { fs::resize_file(c / "a.bin", 1001); },
         {"a.bin other size"}},
        {"a file rewritten in place at its size while it was copied",
         [](const fs::path& c) {
             // Size and content stay as they were, so the time is the only thing that can give
             // this file away.
             fs::last_write_time(c / "Sub" / "b.txt",
                                 fs::last_write_time(c / "Sub" / "b.txt") + std::chrono::seconds(1));
         },
         {"Sub\\b.txt changed"}},
        {"an empty folder missing", [](const fs::path& c) { fs::remove(c / "empty"); }, {"empty missing"}},
        {"a folder where a file was",
         [](const fs::path& c) {
             // The file has to go first: a folder cannot be created under a name that a file still
             // holds.
             fs::remove(c / "a.bin");
             fs::create_directory(c / "a.bin");
         },
         {"a.bin other kind"}},
        {"a folder missing with what it held",
         [](const fs::path& c) { fs::remove_all(c / "Sub"); },
         {"Sub missing", "Sub\\b.txt missing"}},
        {"the copy missing",
         [](const fs::path& c) { fs::remove_all(c); },
         {"Sub missing", "Sub\\b.txt missing", "a.bin missing", "empty missing"}},
    };
    for (const Case& c : cases) {
        // A fresh harness for each case, so that one case's damage cannot reach the next.
        AppHarness h;
        // 1000 bytes leave room on both sides: the cases cut the copy to 3 or stretch it to 1001.
        AppHarness::write(h.stick / "a.bin", std::string(1000, '\x01'));
        AppHarness::write(h.stick / "Sub" / "b.txt", "b");
        fs::create_directories(h.stick / "empty");
        copy_keeping_times(h.stick, h.target / "copy");
        c.damage(h.target / "copy");
        auto walk = vk::backup::walk_stick(*h.system.files, "e:\\", false, {});
        // Sorts the top level only. That settles the whole order here, since Sub is the only
        // folder with anything in it and holds a single file.
        std::sort(walk.copied.begin(), walk.copied.end(),
                  [](const auto& a, const auto& b) { return a.entry.name < b.entry.name; });
        EXPECT_EQ(described(vk::backup::verify_arrival(*h.system.files, walk.copied, kCopy, target("NTFS"), {})),
                  c.missing)
            << c.what;
    }
}

TEST(BackupVerify, AFolderOfManyEntriesIsCheckedEntryByEntry) {
    AppHarness h;
    for (int i = 0; i < 500; ++i)
        AppHarness::write(h.stick / "Many" / ("f" + std::to_string(i) + ".txt"), std::to_string(i));
    copy_keeping_times(h.stick, h.target / "copy");
    fs::remove(h.target / "copy" / "Many" / "f17.txt");
    // The file holds "250", three bytes, and is cut to one. Cutting may move its time as well, yet
    // a single line is expected, naming the size.
    fs::resize_file(h.target / "copy" / "Many" / "f250.txt", 1);
    // A rename keeps size and time, so only the case of the name differs and no line may come of
    // it.
    fs::rename(h.target / "copy" / "Many" / "f300.txt", h.target / "copy" / "Many" / "F300.TXT");
    // A neighbour whose name begins with that of the removed file and which has the same content:
    // it must not pass for f17.txt.
    AppHarness::write(h.target / "copy" / "Many" / "f17.txt.tmp", "17");
    const auto walk = vk::backup::walk_stick(*h.system.files, "e:\\", false, {});
    auto missing = described(vk::backup::verify_arrival(*h.system.files, walk.copied, kCopy, target("NTFS"), {}));
    // Sorted as text, so the test does not depend on the order of the walk: f17 comes before f250
    // because '1' is below '2'.
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"Many\\f17.txt missing", "Many\\f250.txt other size"}));
}

TEST(BackupVerify, TimesWithinWhatTheTargetKeeps) {
    AppHarness h;
    AppHarness::write(h.stick / "a.txt", "a");
    copy_keeping_times(h.stick, h.target / "copy");
    // FAT keeps even seconds: a copy a second off is the same time there, and not on NTFS.
    fs::last_write_time(h.target / "copy" / "a.txt", fs::last_write_time(h.stick / "a.txt") + std::chrono::seconds(1));
    // One walk serves both checks, so the file system name is all that differs between them.
    const auto walk = vk::backup::walk_stick(*h.system.files, "e:\\", false, {});
    EXPECT_EQ(described(vk::backup::verify_arrival(*h.system.files, walk.copied, kCopy, target("FAT32"), {})),
              std::vector<std::string>{});
    EXPECT_EQ(described(vk::backup::verify_arrival(*h.system.files, walk.copied, kCopy, target("NTFS"), {})),
              std::vector<std::string>{"a.txt changed"});
}

// C stays whole in both cases and must never be named, although it is checked after a folder whose
// contents are gone.
TEST(BackupVerify, WhatIsMissingAboveAFolderLeavesTheFoldersAfterIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage; // applied to the copy
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"a folder missing with a folder below it",
         [](const fs::path& c) { fs::remove_all(c / "A"); },
         {"A missing", "A\\B missing", "A\\B\\x.txt missing"}},
        {"a file where that folder was",
         [](const fs::path& c) {
             // The whole folder is removed first so that its name is free for the file. Everything
             // that was below it is then expected as missing, though something called A is still
             // there.
             fs::remove_all(c / "A");
             AppHarness::write(c / "A", "a file");
         },
         {"A other kind", "A\\B missing", "A\\B\\x.txt missing"}},
    };
    for (const Case& c : cases) {
        AppHarness h;
        // Two levels under A, so that a missing folder has another folder below it.
        AppHarness::write(h.stick / "A" / "B" / "x.txt", "x");
        AppHarness::write(h.stick / "C" / "y.txt", "y");
        copy_keeping_times(h.stick, h.target / "copy");
        c.damage(h.target / "copy");
        auto walk = vk::backup::walk_stick(*h.system.files, "e:\\", false, {});
        // Puts A before C, so the whole folder comes after the damaged one; in the other order,
        // trouble carried over from A would not show.
        std::sort(walk.copied.begin(), walk.copied.end(),
                  [](const auto& a, const auto& b) { return a.entry.name < b.entry.name; });
        EXPECT_EQ(described(vk::backup::verify_arrival(*h.system.files, walk.copied, kCopy, target("NTFS"), {})),
                  c.missing)
            << c.what;
    }
}
