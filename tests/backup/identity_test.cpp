// Which backups are this stick's: two sticks written from one image are told apart at the target, the identity
// step on its own, and a backup whose manifest could not be written says so.
#include "backup/identity.h"
#include "backup/run.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/own_folder.h"
#include "core/stick_identity.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include "tests/support/hand_made.h"
#include "tests/support/quiet_window.h"
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using vk::Drive;
using vk::backup::Why;
using vk::test::AppHarness;
using vk::test::QuietWindow;

namespace {

vk::backup::Outcome back_up(AppHarness& h, bool link, unsigned keep) {
    vk::backup::Request request;
    request.stick = Drive::of("e:");
    request.target = Drive::of("d:");
    request.link = link;
    request.keep = keep;
    QuietWindow window;
    return vk::backup::run(request, h.system, window);
}

std::string identity_of(AppHarness& h) {
    const auto kept =
        vk::stick_identity::read(AppHarness::read(h.stick / vk::own_folder::file(vk::stick_identity::kFileName)));
    return kept ? kept->id : std::string();
}

// The backup folders on the target now.
std::set<std::string> folders(AppHarness& h) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.target / "+Vemokeep"))
        if (entry.is_directory())
            names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// A stick copied whole after its first backup, both then used in turn on one PC at one letter (same serial, same
// identity file): the first of them to meet a later backup it did not make takes an identity of its own, and from
// then on neither shares nor recycles the other's backups, whatever each keeps.
TEST(StickIdentity, TwoSticksFromOneImageKeepEachOthersBackups) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "with linking" : "without");
        AppHarness h;
        AppHarness::write(h.stick / "a.txt", "alpha");
        const fs::path other = h.root / "other-stick", parked = h.root / "parked";
        const auto use = [&](const fs::path& stick) { // the other stick at the same letter
            fs::rename(h.stick, parked);
            fs::rename(stick, h.stick);
            fs::rename(parked, stick);
        };
        const auto first = back_up(h, link, 1);
        ASSERT_EQ(first.reason.why, Why::None);
        fs::copy(h.stick, other, fs::copy_options::recursive);
        const std::string shared_identity = identity_of(h);

        const auto a2 = back_up(h, link, 1); // recycles the first: it was this stick's
        ASSERT_EQ(a2.reason.why, Why::None);
        use(other);
        const auto b1 = back_up(h, link, 1);
        ASSERT_EQ(b1.reason.why, Why::None);
        EXPECT_NE(identity_of(h), shared_identity) << "the copy took an identity of its own";
        EXPECT_EQ(b1.kept.recycled, 0u);
        EXPECT_TRUE(folders(h).count(a2.destination->name)) << "the other stick's backup stays";
        for (const auto& entry : fs::recursive_directory_iterator(h.target / "+Vemokeep" / b1.destination->name)) {
            if (entry.is_regular_file()) {
                EXPECT_EQ(fs::hard_link_count(entry.path()), 1u) << entry.path() << " shared with the other stick";
            }
        }
        use(other);
        const auto a3 = back_up(h, link, 1);
        ASSERT_EQ(a3.reason.why, Why::None);
        EXPECT_EQ(identity_of(h), shared_identity) << "the stick that made the later backup keeps its identity";
        use(other);
        const auto b2 = back_up(h, link, 1);
        ASSERT_EQ(b2.reason.why, Why::None);
        // Each recycled only its own older one.
        EXPECT_EQ(folders(h), (std::set<std::string>{a3.destination->name, b2.destination->name}));
    }
}

// The note of the last backup is the stick's own, beside its identity; a stick without one (a backup made by an
// earlier version) keeps its identity.
TEST(StickIdentity, TheNoteOfTheLastBackupOnEachTarget) {
    AppHarness h;
    AppHarness::write(h.stick / "a.txt", "alpha");
    ASSERT_EQ(back_up(h, false, 0).reason.why, Why::None);
    ASSERT_EQ(back_up(h, false, 0).reason.why, Why::None);
    const std::string identity = identity_of(h);
    const fs::path note = h.stick / vk::own_folder::file(vk::stick_identity::kLastBackupsName);
    const std::string serial = vk::backup_record::serial_text(h.system.drives->volume(*vk::Drive::of('d')).serial);
    EXPECT_EQ(AppHarness::read(note), "[" + identity + "]\r\n" + serial + "=2\r\n");
    fs::remove(note);
    ASSERT_EQ(back_up(h, false, 0).reason.why, Why::None);
    EXPECT_EQ(identity_of(h), identity);
    EXPECT_EQ(AppHarness::read(note), "[" + identity + "]\r\n" + serial + "=3\r\n");
}

namespace {

// The build's files, with the manifest's write refused or its bytes changed on the way.
class ManifestFiles : public vk::test::ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    enum class Fault { Refused, Garbled } fault = Fault::Refused;
    void write_bytes(std::string_view p, std::string_view b) override {
        if (!p.ends_with(".sha256"))
            return real_.write_bytes(p, b);
        if (fault == Fault::Refused)
            throw vk::Error("cannot write");
        real_.write_bytes(p, std::string(b.substr(0, b.size() / 2)));
    }
};

} // namespace

TEST(BackupManifest, AManifestThatCannotBeWrittenIsSaid) {
    for (const auto fault : {ManifestFiles::Fault::Refused, ManifestFiles::Fault::Garbled}) {
        AppHarness h;
        AppHarness::write(h.stick / "a.txt", "alpha");
        ManifestFiles files(*h.system.files);
        files.fault = fault;
        h.system.files = &files;
        const auto outcome = back_up(h, false, 0);
        EXPECT_EQ(outcome.reason.why, Why::None) << "the backup itself is complete";
        const std::string manifest = "d:\\+Vemokeep\\" + outcome.destination->name + ".sha256";
        EXPECT_EQ(outcome.no_manifest, manifest);
        const auto record = vk::backup_record::read(
            AppHarness::read(h.target / "+Vemokeep" / vk::backup_record::file_name(outcome.destination->name)));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->manifest, "") << "no manifest is vouched for";
        EXPECT_EQ(record->manifest_sha256, "");
    }
}

// The identity step on its own: the stick's identity for a backup onto d:, kept unless the target holds a later
// backup of it than the stick's own note of its last one there says.
TEST(StickIdentity, TheIdentityStepMakesANewOneOnlyForALaterBackupThanNoted) {
    enum class Expect { Kept, New, None };
    struct Case {
        const char* what;
        std::function<void(AppHarness&, const std::string& identity)> prepare;
        Expect expect;
        bool unlistable = false; // the target's +Vemokeep
    };
    const auto own = [](AppHarness& h, const std::string& identity, const char* folder, std::uint64_t sequence) {
        vk::test::hand_made_backup(h, 'd', folder, sequence, identity,
                                   h.system.drives->volume(*vk::Drive::of('e')).serial);
    };
    const auto note = [](AppHarness& h, const std::string& identity, std::uint64_t sequence) {
        vk::backup::note_last_backup(h.system, vk::backup::FoundDrive::read(*h.system.drives, *Drive::of('d')),
                                     identity, sequence);
    };
    const Case cases[] = {
        {"no note for the target", [&](AppHarness& h, const std::string& id) { own(h, id, "a", 3); }, Expect::Kept},
        {"the note as high as the highest there",
         [&](AppHarness& h, const std::string& id) {
             own(h, id, "a", 3);
             note(h, id, 3);
         },
         Expect::Kept},
        {"the note higher than any there (backups removed since)",
         [&](AppHarness& h, const std::string& id) {
             own(h, id, "a", 3);
             note(h, id, 7);
         },
         Expect::Kept},
        {"a later backup there than noted: a copy of the stick made it",
         [&](AppHarness& h, const std::string& id) {
             own(h, id, "a", 3);
             own(h, id, "b", 4);
             note(h, id, 3);
         },
         Expect::New},
        {"a later backup of another stick there",
         [&](AppHarness& h, const std::string& id) {
             own(h, id, "a", 3);
             vk::test::hand_made_backup(h, 'd', "x", 9, "FFEEDDCCBBAA99887766554433221100",
                                        h.system.drives->volume(*vk::Drive::of('e')).serial);
             note(h, id, 3);
         },
         Expect::Kept},
        {"the target's backups cannot be listed",
         [&](AppHarness& h, const std::string& id) {
             own(h, id, "b", 4);
             note(h, id, 3);
         },
         Expect::Kept, true},
        {"the stick not ready",
         [](AppHarness& h, const std::string&) { h.configure([](auto& config) { config.volumes['e'] = {}; }); },
         Expect::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        const std::string identity = vk::backup::stick_identity(h.system, h.system.drives->volume(*vk::Drive::of('e')));
        ASSERT_EQ(identity.size(), 32u) << "made at first, and written";
        ASSERT_EQ(identity_of(h), identity);
        EXPECT_TRUE(h.system.files->attributes("e:\\+Vemo").hidden) << "the program's own folder made, hidden";
        c.prepare(h, identity);
        vk::test::UnlistableFolder files(*h.system.files);
        files.refuse = c.unlistable;
        h.system.files = &files;
        const std::string now =
            vk::backup::stick_identity_for(h.system, vk::backup::FoundDrive::read(*h.system.drives, *Drive::of('e')),
                                           vk::backup::FoundDrive::read(*h.system.drives, *Drive::of('d')));
        if (c.expect == Expect::None) {
            EXPECT_EQ(now, "");
            continue;
        }
        EXPECT_EQ(now == identity, c.expect == Expect::Kept);
        EXPECT_EQ(now.size(), 32u);
        EXPECT_EQ(identity_of(h), now) << "the stick's file holds the identity given";
    }
}
