// A repeat backup with "link unchanged files", headless: what it shares with the last one, what it copies, and
// that every backup stays whole on its own.
#include "backup/run.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/shell_record.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace fs = std::filesystem;
using vk::Drive;
using vk::backup::Why;
using vk::test::AppHarness;

namespace {

struct QuietWindow : vk::backup::Progress {
    void checking(vk::backup::Checking) override {}
    void checked(unsigned) override {}
    bool carry_on() override { return true; }
    std::uintptr_t owner() override { return 0x1234; }
};

// The build's files, with links refused when told, as FAT, exFAT or another volume refuse them.
class Links : public vk::test::ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    bool refuse = false;
    bool make_hard_link(std::string_view e, std::string_view n) override {
        return !refuse && real_.make_hard_link(e, n);
    }
    // Protection refused when told, as a file whose rights the user may not change refuses it; counted.
    bool refuse_protecting = false;
    std::atomic<int> protections{0};
    bool deny_writing(std::string_view p) override {
        ++protections;
        return !refuse_protecting && real_.deny_writing(p);
    }
};

// The build's hashing, counting the files it reads.
class CountedHashing : public vk::platform::Hashing {
  public:
    explicit CountedHashing(vk::platform::Hashing& real) : real_(real) {}
    std::vector<std::string> files;
    // The run hashes with several workers at once.
    std::string sha256_file(std::string_view p, const std::function<bool(std::uint64_t)>& progress) override {
        {
            const std::lock_guard lock(mutex_);
            files.emplace_back(p);
        }
        return real_.sha256_file(p, progress);
    }
    std::string sha256(std::string_view bytes) override { return real_.sha256(bytes); }

  private:
    vk::platform::Hashing& real_;
    std::mutex mutex_;
};

const auto kD = Drive::of("d");
const auto kE = Drive::of("e");
const std::string kDated = "+Vemokeep_2024-03-09";
constexpr std::uint64_t kHourTicks = 3600ull * 10'000'000;

// A stick with files and folders at some depth, an empty file and an empty folder, and a target.
struct Linked {
    AppHarness h;
    std::unique_ptr<Links> links;
    std::unique_ptr<CountedHashing> hashing;
    fs::path keep_folder;

    explicit Linked(const char* stick_file_system = "NTFS") {
        if (std::string_view(stick_file_system) != "NTFS")
            h.configure([&](vk::platform::posix::Config& config) {
                config.volumes['e'] = {.ready = true,
                                       .label = "STICK",
                                       .serial = 0x1A2B3C4D,
                                       .file_system = stick_file_system,
                                       .free_bytes = 1u << 30,
                                       .total_bytes = 1u << 30};
            });
        AppHarness::write(h.stick / "a.txt", "alpha");
        AppHarness::write(h.stick / "Sub" / "b.txt", "beta");
        AppHarness::write(h.stick / "Sub" / "Deep" / "c.txt", "gamma");
        AppHarness::write(h.stick / "empty.txt", "");
        fs::create_directories(h.stick / "Empty folder");
        wrap();
        keep_folder = h.target / "+Vemokeep";
    }
    // Around the services of the harness as they are now (configure makes new ones).
    void wrap() {
        links = std::make_unique<Links>(*h.system.files);
        hashing = std::make_unique<CountedHashing>(*h.system.hashing);
        h.system.files = links.get();
        h.system.hashing = hashing.get();
    }
    vk::backup::Outcome back_up(bool link = true, unsigned keep = 0) {
        vk::backup::Request request;
        request.stick = kE;
        request.target = kD;
        request.link = link;
        request.keep = keep;
        QuietWindow window;
        hashing->files.clear();
        return vk::backup::run(request, h.system, window);
    }
    fs::path folder(const vk::backup::Outcome& outcome) { return keep_folder / outcome.folder->name; }
    vk::backup_record::Record record_of(const vk::backup::Outcome& outcome) {
        const auto record =
            vk::backup_record::read(AppHarness::read(keep_folder / vk::backup_record::file_name(outcome.folder->name)));
        EXPECT_TRUE(record);
        return record.value_or(vk::backup_record::Record{});
    }
    // The backup's manifest as it reads back, and as the backup's files hash now.
    void expect_true_manifest(const vk::backup::Outcome& outcome) {
        const auto record = record_of(outcome);
        const auto entries = vk::manifest::read(AppHarness::read(keep_folder / record.manifest), outcome.folder->name);
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->size(), record.files);
        for (const auto& entry : *entries)
            EXPECT_EQ(entry.sha256,
                      vk::manifest::hex(h.system.hashing->sha256(AppHarness::read(folder(outcome) / entry.path))))
                << entry.path;
    }
    static bool same_file(const fs::path& a, const fs::path& b) { return fs::equivalent(a, b); }
    static bool writable(const fs::path& file) {
        return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
};

const std::vector<std::string> kFiles = {"a.txt", "Sub/b.txt", "Sub/Deep/c.txt", "empty.txt"};

} // namespace

TEST(LinkUnchanged, ASecondBackupSharesWhatDidNotChangeAndCopiesTheRest) {
    Linked t;
    auto& h = t.h;
    auto& hashing = t.hashing;
    const auto back_up = [&t](bool link = true) { return t.back_up(link); };
    const auto folder = [&t](const vk::backup::Outcome& o) { return t.folder(o); };
    const auto record_of = [&t](const vk::backup::Outcome& o) { return t.record_of(o); };
    const auto same_file = Linked::same_file;
    const auto writable = Linked::writable;
    const auto first = back_up();
    ASSERT_EQ(first.reason.why, Why::None);
    // The first has nothing to link to: all copied and protected, as the record says.
    const auto first_record = record_of(first);
    ASSERT_TRUE(first_record.linking);
    EXPECT_EQ(*first_record.linking, (vk::backup_record::Record::Linking{0, first_record.files, first_record.files}));
    for (const auto& file : kFiles) {
        EXPECT_EQ(fs::hard_link_count(folder(first) / file), 1u) << file;
        EXPECT_FALSE(writable(folder(first) / file)) << file;
    }

    AppHarness::write(h.stick / "Sub" / "b.txt", "beta, longer now");
    AppHarness::write(h.stick / "Sub" / "Deep" / "new.txt", "new");
    h.shell->calls.clear();
    const auto second = back_up();
    ASSERT_EQ(second.reason.why, Why::None);
    // Each backup holds the stick as it was, whole.
    EXPECT_EQ(vk::test::snapshot(folder(second)), vk::test::snapshot(h.stick));
    for (const std::string file : {"a.txt", "Sub/Deep/c.txt", "empty.txt"}) {
        EXPECT_TRUE(same_file(folder(first) / file, folder(second) / file)) << file;
        EXPECT_FALSE(writable(folder(second) / file)) << file;
    }
    for (const std::string file : {"Sub/b.txt", "Sub/Deep/new.txt"}) {
        EXPECT_EQ(fs::hard_link_count(folder(second) / file), 1u) << file;
        EXPECT_FALSE(writable(folder(second) / file)) << file;
    }
    EXPECT_EQ(AppHarness::read(folder(first) / "Sub" / "b.txt"), "beta");
    EXPECT_TRUE(fs::is_directory(folder(second) / "Empty folder"));
    // One shell call copies the changed and the new file, each into its place, and nothing else.
    ASSERT_EQ(h.shell->calls.size(), 1u);
    const auto& call = h.shell->calls.front();
    EXPECT_EQ(call.func, vk::shell_record::kCopy);
    EXPECT_NE(call.flags & vk::shell_record::kMultiDestFiles, 0);
    const std::string to = "d:\\+Vemokeep\\" + second.folder->name;
    std::set<std::pair<std::string, std::string>> pairs;
    for (std::size_t from = 0, into = 0; from < call.from.size() && call.from[from] != '\0';) {
        const std::size_t from_end = call.from.find('\0', from), into_end = call.to.find('\0', into);
        pairs.emplace(call.from.substr(from, from_end - from), call.to.substr(into, into_end - into));
        from = from_end + 1;
        into = into_end + 1;
    }
    EXPECT_EQ(pairs,
              (std::set<std::pair<std::string, std::string>>{{"e:\\Sub\\b.txt", to + "\\Sub\\b.txt"},
                                                             {"e:\\Sub\\Deep\\new.txt", to + "\\Sub\\Deep\\new.txt"}}));
    EXPECT_EQ(call.from.substr(call.from.size() - 3), std::string(3, '\0'));
    // The manifest takes the linked files' digests from the earlier one and hashes only the copies.
    std::sort(hashing->files.begin(), hashing->files.end());
    EXPECT_EQ(hashing->files, (std::vector<std::string>{to + "\\Sub\\Deep\\new.txt", to + "\\Sub\\b.txt"}));
    t.expect_true_manifest(second);
    const auto record = record_of(second);
    EXPECT_EQ(record.files, first_record.files + 1);
    ASSERT_TRUE(record.linking);
    EXPECT_EQ(*record.linking, (vk::backup_record::Record::Linking{record.files - 2, 2, record.files}));

    // With the option off, a full copy as before: nothing shared, a record of the earlier form.
    const auto third = back_up(false);
    ASSERT_EQ(third.reason.why, Why::None);
    for (const auto& file : kFiles)
        EXPECT_FALSE(same_file(folder(second) / file, folder(third) / file)) << file;
    EXPECT_FALSE(record_of(third).linking);
    EXPECT_EQ(AppHarness::read(t.keep_folder / (third.folder->name + ".ini")).find("Linked="), std::string::npos);
}

TEST(LinkUnchanged, WhichEarlierBackupIsSharedAndWhatCountsAsUnchanged) {
    const auto shift_stick = [](Linked& t, std::int64_t hours) {
        for (const auto& entry : fs::recursive_directory_iterator(t.h.stick))
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), entry.last_write_time() + std::chrono::hours(hours));
    };
    struct Case {
        const char* what;
        std::function<void(Linked&, const std::vector<vk::backup::Outcome>&)> between;
        int shared_with;          // index of the earlier backup shared, -1 none
        bool hashed_anew = false; // every file hashed, though shared
        const char* stick_file_system = "NTFS";
    };
    const Case cases[] = {
        {"the newest", [](Linked&, const auto&) {}, 1},
        {"the newest changed since its record: the one before",
         [](Linked& t, const auto& earlier) { AppHarness::write(t.folder(earlier[1]) / "added.txt", "x"); }, 0},
        {"both changed: none",
         [](Linked& t, const auto& earlier) {
             for (const auto& e : earlier)
                 AppHarness::write(t.folder(e) / "added.txt", "x");
         },
         -1},
        {"the newest without its record: the one before",
         [](Linked& t, const auto& earlier) { fs::remove(t.keep_folder / (earlier[1].folder->name + ".ini")); }, 0},
        {"another stick's identity: none",
         [](Linked& t, const auto&) { fs::remove(t.h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt"); }, -1},
        {"its manifest damaged: shared, every file hashed anew",
         [](Linked& t, const auto& earlier) {
             AppHarness::write(t.keep_folder / (earlier[1].folder->name + ".sha256"), "damaged\n");
         },
         1, true},
        {"links refused: all copied", [](Linked& t, const auto&) { t.links->refuse = true; }, -1},
        {"a FAT stick after daylight saving began: every time an hour later, shared",
         [&](Linked& t, const auto&) { shift_stick(t, 1); }, 1, false, "FAT32"},
        {"and after it ended", [&](Linked& t, const auto&) { shift_stick(t, -1); }, 1, false, "FAT32"},
        {"two hours on a FAT stick: copied", [&](Linked& t, const auto&) { shift_stick(t, 2); }, -1, false, "FAT32"},
        {"an hour on an NTFS stick: copied", [&](Linked& t, const auto&) { shift_stick(t, 1); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linked t(c.stick_file_system);
        std::vector<vk::backup::Outcome> earlier = {t.back_up(false), t.back_up(false)};
        c.between(t, earlier);
        const auto outcome = t.back_up();
        ASSERT_EQ(outcome.reason.why, Why::None);
        EXPECT_EQ(vk::test::snapshot(t.folder(outcome)), vk::test::snapshot(t.h.stick));
        for (const auto& file : kFiles)
            for (std::size_t i = 0; i < earlier.size(); ++i)
                EXPECT_EQ(Linked::same_file(t.folder(earlier[i]) / file, t.folder(outcome) / file),
                          static_cast<int>(i) == c.shared_with)
                    << file << " with backup " << i;
        const auto record = t.record_of(outcome);
        ASSERT_TRUE(record.linking);
        EXPECT_EQ(record.linking->linked, c.shared_with < 0 ? 0u : record.files);
        EXPECT_EQ(t.hashing->files.size(), c.shared_with < 0 || c.hashed_anew ? record.files : 0u);
        t.expect_true_manifest(outcome);
    }
}

// Each file is protected once: a backup whose record says all its files are protected is shared as it is, and
// only what is copied is protected anew; one whose record says less has each shared file protected first.
TEST(LinkUnchanged, WhatARecordSaysIsProtectedIsSharedWithoutProtectingItAgain) {
    Linked t;
    const auto full = t.back_up(false);
    ASSERT_EQ(full.reason.why, Why::None);
    const auto files = static_cast<int>(t.record_of(full).files); // the identity file's too
    struct Step {
        const char* what;
        const char* changed;    // the stick file written anew before the run, none when null
        bool refuse_protecting; // every protection refused in the run
        int protections;        // asked of the file system in the run
        int linked;
        int protected_files; // as the record says
    };
    const Step steps[] = {
        {"after a backup without linking: each shared file protected", nullptr, false, files, files, files},
        {"after one all protected: only the copy", "a.txt", false, 1, files - 1, files},
        {"the copy's protection refused: the backup complete, the record says so", "Sub/b.txt", true, 1, files - 1,
         files - 1},
        {"after one not all protected, each protection refused: nothing shared, the copies not protected", nullptr,
         true, 2 * files, 0, 0},
        {"after one not all protected: each shared file protected again", nullptr, false, files, files, files},
    };
    int run = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.changed)
            AppHarness::write(t.h.stick / step.changed, "changed in run " + std::to_string(++run));
        t.links->refuse_protecting = step.refuse_protecting;
        t.links->protections = 0;
        const auto outcome = t.back_up();
        ASSERT_EQ(outcome.reason.why, Why::None);
        EXPECT_EQ(vk::test::snapshot(t.folder(outcome)), vk::test::snapshot(t.h.stick));
        EXPECT_EQ(t.links->protections.load(), step.protections);
        const auto record = t.record_of(outcome);
        ASSERT_TRUE(record.linking);
        EXPECT_EQ(record.linking->linked, static_cast<std::uint64_t>(step.linked));
        EXPECT_EQ(record.linking->protected_files, static_cast<std::uint64_t>(step.protected_files));
        for (const auto& file : kFiles)
            EXPECT_EQ(Linked::writable(t.folder(outcome) / file),
                      step.protected_files == 0 || (step.refuse_protecting && file == step.changed))
                << file;
    }
}
