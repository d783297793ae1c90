// A repeat backup with "link unchanged files", headless: what it shares with the last one, what it copies, and
// that every backup stays whole on its own.
#include "backup/run.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/shell_record.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include "tests/support/quiet_window.h"
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using vk::Drive;
using vk::backup::Why;
using vk::test::AppHarness;
using vk::test::QuietWindow;

namespace {

// The build's files, with links refused when told, as FAT, exFAT or another volume refuse them.
class Links : public vk::test::ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    bool refuse = false;
    bool make_hard_link(std::string_view e, std::string_view n) override {
        return !refuse && real_.make_hard_link(e, n);
    }
    // A folder of this name refused, as a full or write-protected target refuses it.
    std::string refused_folder;
    void make_folder(std::string_view p) override {
        if (!refused_folder.empty() && p.ends_with(refused_folder))
            throw vk::Error("cannot make");
        real_.make_folder(p);
    }
    // Protection refused when told, as a file whose rights the user may not change refuses it; counted.
    bool refuse_protecting = false;
    std::atomic<int> protections{0};
    bool deny_writing(std::string_view p) override {
        ++protections;
        return !refuse_protecting && real_.deny_writing(p);
    }
    // The listing of one folder failing when told, by no error of the services' own (those the run answers), only
    // off the test's thread: where the search for the backup to share and the walk of the stick go.
    struct Unhandled {};
    std::string unlistable;
    using Files::list_folder;
    std::vector<vk::platform::FolderEntry> list_folder(std::string_view p, ShortNames s) override {
        if (p == unlistable && std::this_thread::get_id() != home_)
            throw Unhandled{};
        return real_.list_folder(p, s);
    }

  private:
    std::thread::id home_ = std::this_thread::get_id();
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
    // The earlier copies read for sharing, counted apart; their protection refused when told.
    std::vector<std::string> protected_reads;
    bool refuse_protecting = false;
    Protected sha256_protected_file(std::string_view p, const std::function<bool(std::uint64_t)>& progress) override {
        {
            const std::lock_guard lock(mutex_);
            protected_reads.emplace_back(p);
        }
        if (refuse_protecting)
            return {real_.sha256_file(p, progress), Protection::Refused};
        return real_.sha256_protected_file(p, progress);
    }
    std::string sha256(std::string_view bytes) override { return real_.sha256(bytes); }

  private:
    vk::platform::Hashing& real_;
    std::mutex mutex_;
};

const auto kD = Drive::of("d:");
const auto kE = Drive::of("e:");
const std::string kDated = "+Vemokeep_2024-03-09";
constexpr std::uint64_t kHourTicks = 3600ull * 10'000'000;

// A stick with files and folders at some depth, an empty file and an empty folder, and a target.
struct Linked {
    AppHarness h;
    std::unique_ptr<Links> links;
    std::unique_ptr<CountedHashing> hashing;
    fs::path keep_folder;

    explicit Linked(const char* stick_file_system = "NTFS", const char* target_file_system = "NTFS") {
        if (std::string_view(stick_file_system) != "NTFS" || std::string_view(target_file_system) != "NTFS")
            h.configure([&](vk::platform::posix::Config& config) {
                config.volumes['e'] = {.ready = true,
                                       .label = "STICK",
                                       .serial = 0x1A2B3C4D,
                                       .file_system = stick_file_system,
                                       .free_bytes = 1u << 30,
                                       .total_bytes = 1u << 30};
                config.volumes['d'] = {.ready = true,
                                       .label = "TARGET",
                                       .serial = 0x5EA10064,
                                       .file_system = target_file_system,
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
        hashing->protected_reads.clear();
        return vk::backup::run(request, h.system, window);
    }
    fs::path folder(const vk::backup::Outcome& outcome) { return keep_folder / outcome.destination->name; }
    vk::backup_record::Record record_of(const vk::backup::Outcome& outcome) {
        const auto record = vk::backup_record::read(
            AppHarness::read(keep_folder / vk::backup_record::file_name(outcome.destination->name)));
        EXPECT_TRUE(record);
        return record.value_or(vk::backup_record::Record{});
    }
    // The backup's manifest as it reads back, and as the backup's files hash now.
    void expect_true_manifest(const vk::backup::Outcome& outcome) {
        const auto record = record_of(outcome);
        const auto entries =
            vk::manifest::read(AppHarness::read(keep_folder / record.manifest), outcome.destination->name);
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
// The stick's note of its last backups, which changes with every backup and so is always copied.
const std::string kNote = "+Vemo\\+Vemokeep\\+Vemokeep_Targets.ini";

// A stick file written anew with its old size and last-write time, as an encrypted container's program does.
void rewrite_keeping_time(const fs::path& file, const std::string& bytes) {
    const auto time = fs::last_write_time(file);
    ASSERT_EQ(fs::file_size(file), bytes.size());
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    AppHarness::write(file, bytes);
    fs::last_write_time(file, time);
}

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
    const std::string to = "d:\\+Vemokeep\\" + second.destination->name;
    std::set<std::pair<std::string, std::string>> pairs;
    for (std::size_t from = 0, into = 0; from < call.from.size() && call.from[from] != '\0';) {
        const std::size_t from_end = call.from.find('\0', from), into_end = call.to.find('\0', into);
        pairs.emplace(call.from.substr(from, from_end - from), call.to.substr(into, into_end - into));
        from = from_end + 1;
        into = into_end + 1;
    }
    EXPECT_EQ(pairs,
              (std::set<std::pair<std::string, std::string>>{{"e:\\Sub\\b.txt", to + "\\Sub\\b.txt"},
                                                             {"e:\\Sub\\Deep\\new.txt", to + "\\Sub\\Deep\\new.txt"},
                                                             {"e:\\" + kNote, to + "\\" + kNote}}));
    EXPECT_EQ(call.from.substr(call.from.size() - 3), std::string(3, '\0'));
    // Each shared file read twice, on the stick and in the earlier backup (through the protecting read); the copies
    // read back from the new backup. Nothing is taken over unread.
    const std::string from = "d:\\+Vemokeep\\" + first.destination->name;
    std::sort(hashing->files.begin(), hashing->files.end());
    std::sort(hashing->protected_reads.begin(), hashing->protected_reads.end());
    EXPECT_EQ(hashing->files, (std::vector<std::string>{to + "\\" + kNote, to + "\\Sub\\Deep\\new.txt",
                                                        to + "\\Sub\\b.txt", "e:\\+Vemo\\+Vemokeep\\+Vemokeep_ID.txt",
                                                        "e:\\Sub\\Deep\\c.txt", "e:\\a.txt", "e:\\empty.txt"}));
    EXPECT_EQ(hashing->protected_reads,
              (std::vector<std::string>{from + "\\+Vemo\\+Vemokeep\\+Vemokeep_ID.txt", from + "\\Sub\\Deep\\c.txt",
                                        from + "\\a.txt", from + "\\empty.txt"}));
    t.expect_true_manifest(second);
    const auto record = record_of(second);
    EXPECT_EQ(record.files, first_record.files + 2); // the new file, and the note the first backup left
    ASSERT_TRUE(record.linking);
    EXPECT_EQ(*record.linking, (vk::backup_record::Record::Linking{record.files - 3, 3, record.files}));

    // With the option off, a full copy as before: nothing shared, a record of the earlier form.
    const auto third = back_up(false);
    ASSERT_EQ(third.reason.why, Why::None);
    for (const auto& file : kFiles)
        EXPECT_FALSE(same_file(folder(second) / file, folder(third) / file)) << file;
    EXPECT_FALSE(record_of(third).linking);
    EXPECT_EQ(AppHarness::read(t.keep_folder / (third.destination->name + ".ini")).find("Linked="), std::string::npos);
}

TEST(LinkUnchanged, WhichEarlierBackupIsSharedAndWhatCountsAsUnchanged) {
    const auto shift_stick = [](Linked& t, std::int64_t hours) {
        for (const auto& entry : fs::recursive_directory_iterator(t.h.stick))
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), entry.last_write_time() + std::chrono::hours(hours));
    };
    const auto manifest_of = [](Linked& t, const vk::backup::Outcome& o) {
        return t.keep_folder / (o.destination->name + ".sha256");
    };
    struct Case {
        const char* what;
        std::function<void(Linked&, const std::vector<vk::backup::Outcome>&)> between;
        int shared_with;              // index of the earlier backup shared, -1 none
        const char* copied = nullptr; // a file of the stick copied all the same
        bool earlier_changed = false; // and because its earlier copy changed
        const char* stick_file_system = "NTFS";
        const char* target_file_system = "NTFS";
        bool earlier_linked = false; // the earlier backups made with linking too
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
         [](Linked& t, const auto& earlier) { fs::remove(t.keep_folder / (earlier[1].destination->name + ".ini")); },
         0},
        {"another stick's identity: none",
         [](Linked& t, const auto&) { fs::remove(t.h.stick / "+Vemo" / "+Vemokeep" / "+Vemokeep_ID.txt"); }, -1},
        {"the newest's manifest removed: the one before",
         [&](Linked& t, const auto& earlier) { fs::remove(manifest_of(t, earlier[1])); }, 0},
        {"the newest's manifest damaged: the one before",
         [&](Linked& t, const auto& earlier) { AppHarness::write(manifest_of(t, earlier[1]), "damaged\n"); }, 0},
        {"the newest's manifest short of a file its record counts, its hash made to fit: the one before",
         [&](Linked& t, const auto& earlier) {
             const auto file = manifest_of(t, earlier[1]);
             std::string text = AppHarness::read(file);
             text = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
             AppHarness::write(file, text);
             const auto ini = t.keep_folder / (earlier[1].destination->name + ".ini");
             auto record = vk::backup_record::read(AppHarness::read(ini));
             ASSERT_TRUE(record);
             record->manifest_sha256 = vk::manifest::hex(t.h.system.hashing->sha256(text));
             AppHarness::write(ini, vk::backup_record::write(*record));
         },
         0},
        {"a file of the newest altered with its size and time kept: copied anew, said",
         [](Linked& t, const auto& earlier) { rewrite_keeping_time(t.folder(earlier[1]) / "a.txt", "ALPHA"); }, 1,
         "a.txt", true},
        {"a stick file rewritten with its size and time kept (a container): copied",
         [](Linked& t, const auto&) { rewrite_keeping_time(t.h.stick / "Sub" / "b.txt", "BETA"); }, 1, "Sub/b.txt"},
        {"a stick file hidden since: copied",
         [](Linked& t, const auto&) { t.h.system.files->set_hidden_only("e:\\a.txt"); }, 1, "a.txt"},
        {"links refused: all copied", [](Linked& t, const auto&) { t.links->refuse = true; }, -1},
        {"a FAT stick after daylight saving began: every time an hour later, shared",
         [&](Linked& t, const auto&) { shift_stick(t, 1); }, 1, nullptr, false, "FAT32"},
        {"and after it ended", [&](Linked& t, const auto&) { shift_stick(t, -1); }, 1, nullptr, false, "FAT32"},
        {"a same-size save exactly an hour later on a FAT stick, no daylight saving: copied",
         [&](Linked& t, const auto&) {
             const auto file = t.h.stick / "a.txt";
             const auto time = fs::last_write_time(file);
             AppHarness::write(file, "ALPHA");
             fs::last_write_time(file, time + std::chrono::hours(1));
         },
         1, "a.txt", false, "FAT32"},
        {"a same-size save two seconds later from a FAT stick onto NTFS: copied",
         [&](Linked& t, const auto&) {
             const auto file = t.h.stick / "a.txt";
             const auto time = fs::last_write_time(file);
             AppHarness::write(file, "ALPHA");
             fs::last_write_time(file, time + std::chrono::seconds(2));
         },
         1, "a.txt", false, "FAT32"},
        {"two hours on a FAT stick: copied", [&](Linked& t, const auto&) { shift_stick(t, 2); }, -1, nullptr, false,
         "FAT32"},
        {"an hour on an NTFS stick: copied", [&](Linked& t, const auto&) { shift_stick(t, 1); }, -1},
        {"links refused after daylight saving, FAT stick onto exFAT: all copied with the stick's times",
         [&](Linked& t, const auto&) {
             shift_stick(t, 1);
             t.links->refuse = true;
         },
         -1, nullptr, false, "FAT32", "exFAT"},
        {"protections refused after daylight saving, FAT stick onto NTFS: all copied with the stick's times",
         [&](Linked& t, const auto&) {
             shift_stick(t, 1);
             t.hashing->refuse_protecting = true;
         },
         -1, nullptr, false, "FAT32"},
        {"after a linked backup, whose files show read-only by their protection: shared", [](Linked&, const auto&) {},
         1, nullptr, false, "NTFS", "NTFS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linked t(c.stick_file_system, c.target_file_system);
        std::vector<vk::backup::Outcome> earlier = {t.back_up(c.earlier_linked), t.back_up(c.earlier_linked)};
        c.between(t, earlier);
        const auto outcome = t.back_up();
        ASSERT_EQ(outcome.reason.why, Why::None);
        EXPECT_EQ(vk::test::snapshot(t.folder(outcome)), vk::test::snapshot(t.h.stick));
        for (const auto& file : kFiles)
            for (std::size_t i = 0; i < earlier.size(); ++i)
                EXPECT_EQ(
                    Linked::same_file(t.folder(earlier[i]) / file, t.folder(outcome) / file),
                    (c.earlier_linked ? static_cast<int>(i) <= c.shared_with : static_cast<int>(i) == c.shared_with) &&
                        !(c.copied && file == c.copied))
                    << file << " with backup " << i;
        const auto record = t.record_of(outcome);
        ASSERT_TRUE(record.linking);
        // The identity file is shared too, the note never.
        EXPECT_EQ(record.linking->linked, c.shared_with < 0 ? 0u : record.files - 1 - (c.copied ? 1 : 0));
        if (c.earlier_changed) {
            ASSERT_TRUE(outcome.earlier_changed);
            EXPECT_EQ(outcome.earlier_changed->folder, earlier[c.shared_with].destination->name);
            EXPECT_EQ(outcome.earlier_changed->files, 1u);
        } else {
            EXPECT_FALSE(outcome.earlier_changed);
        }
        t.expect_true_manifest(outcome);
    }
}

// Protection is checked where it is used: each shared file's through the read of its copy, set where missing, so
// that the record's count says only what this run saw; a file whose protection is refused is copied instead.
TEST(LinkUnchanged, EachSharedFileIsProtectedAsItIsReadAndTheRecordCountsWhatWasSeen) {
    Linked t;
    const auto full = t.back_up(false);
    ASSERT_EQ(full.reason.why, Why::None);
    struct Step {
        const char* what;
        std::function<void(Linked&, const vk::backup::Outcome& before)> between;
        bool refuse_reading_protected; // the protecting read cannot set the entry
        bool refuse_protecting_copies; // deny_writing refused for the copies
        int copies;                    // files copied (the note always among them)
        int protected_files;           // as the record says
    };
    const Step steps[] = {
        {"after a backup without linking: each shared file protected as it is read", [](Linked&, const auto&) {}, false,
         false, 1, -1},
        {"protection removed from a shared file since: noticed and set again",
         [](Linked& t, const vk::backup::Outcome& before) {
             fs::permissions(t.folder(before) / "Sub" / "Deep" / "c.txt", fs::perms::owner_write,
                             fs::perm_options::add);
         },
         false, false, 1, -1},
        {"a copy's protection refused: the backup complete, the record says so",
         [](Linked& t, const auto&) { AppHarness::write(t.h.stick / "a.txt", "changed"); }, false, true, 2, -3},
        {"the shared files' protection refused: nothing shared, the copies protected", [](Linked&, const auto&) {},
         true, false, -1, -1},
    };
    vk::backup::Outcome before = full;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.between(t, before);
        t.hashing->refuse_protecting = step.refuse_reading_protected;
        t.links->refuse_protecting = step.refuse_protecting_copies;
        const auto outcome = t.back_up();
        ASSERT_EQ(outcome.reason.why, Why::None);
        EXPECT_EQ(vk::test::snapshot(t.folder(outcome)), vk::test::snapshot(t.h.stick));
        const auto record = t.record_of(outcome);
        ASSERT_TRUE(record.linking);
        const auto files = static_cast<int>(record.files);
        const int copies = step.copies < 0 ? files : step.copies;
        EXPECT_EQ(record.linking->copied, static_cast<std::uint64_t>(copies));
        EXPECT_EQ(record.linking->linked, static_cast<std::uint64_t>(files - copies));
        // -1: all of them; -3: all but the copies that were refused
        EXPECT_EQ(record.linking->protected_files,
                  static_cast<std::uint64_t>(step.protected_files == -1 ? files : files - copies));
        for (const auto& file : kFiles)
            EXPECT_EQ(Linked::writable(t.folder(outcome) / file), step.refuse_protecting_copies && file == "a.txt")
                << file;
        before = outcome;
    }
}

// What fails without an answer, in the search for the backup to share or in the walk of the stick beside it (both
// on the workers), reaches the caller, the other ended either way.
TEST(LinkUnchanged, AFailureOfTheSearchOrOfTheWalkReachesTheCaller) {
    for (const bool in_search : {true, false}) {
        SCOPED_TRACE(in_search ? "the search fails" : "the walk fails");
        Linked t;
        ASSERT_EQ(t.back_up().reason.why, Why::None);
        t.links->unlistable = in_search ? "d:\\+Vemokeep" : "e:\\";
        EXPECT_THROW(t.back_up(), Links::Unhandled);
    }
}

// Making the links refuses as the run's own steps do: a folder of the backup that cannot be made, and links refused
// when the files they leave to the copy then no longer fit.
TEST(LinkUnchanged, WhatRefusesTheMakingOfTheLinks) {
    struct Case {
        const char* what;
        std::string refused_folder;
        bool refuse_links;
        std::int64_t room; // free bytes on the target beyond what the stick holds, when not plenty
        Why why;
    };
    const Case cases[] = {
        {"a folder below the backup cannot be made", "\\Sub\\Deep", false, 1 << 30, Why::NoFolder},
        {"links refused, and their files then do not fit", "", true, -1, Why::NoSpace},
        {"links refused, with room for all", "", true, 0, Why::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linked t;
        ASSERT_EQ(t.back_up().reason.why, Why::None);
        ASSERT_EQ(t.back_up().reason.why, Why::None); // the stick's note of its last backup there now shared too
        std::uint64_t stick_bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(t.h.stick))
            if (entry.is_regular_file())
                stick_bytes += entry.file_size();
        const std::uint64_t free = stick_bytes + c.room;
        t.h.configure([free](vk::platform::posix::Config& config) {
            config.volumes['d'] = {.ready = true,
                                   .label = "TARGET",
                                   .serial = 0x5EA10064,
                                   .file_system = "NTFS",
                                   .free_bytes = free,
                                   .total_bytes = 1u << 30};
        });
        t.wrap();
        t.links->refused_folder = c.refused_folder;
        t.links->refuse = c.refuse_links;
        const auto outcome = t.back_up();
        EXPECT_EQ(outcome.reason.why, c.why);
        if (c.why != Why::None) {
            EXPECT_EQ(outcome.reason.drive, kD);
        }
        if (c.why == Why::NoFolder) {
            EXPECT_EQ(outcome.reason.path, outcome.destination->path());
        }
        if (c.why == Why::NoSpace) {
            EXPECT_EQ(outcome.reason.needed, stick_bytes);
            EXPECT_EQ(outcome.reason.free, free);
        }
        EXPECT_EQ(fs::exists(t.keep_folder / vk::backup_record::file_name(outcome.destination->name)),
                  c.why == Why::None);
    }
}
