// The check-a-backup window through the real program: its menu item, both languages and the broadcast, the list of
// this stick's backups, what a check finds, and a check cancelled or closed while it runs. A check never writes.
#include "core/backup_record.h"
#include "core/error.h"
#include "core/text.h"
#include "checking/frm_check.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using vk::checking::FrmCheck;
using vk::test::AppHarness;

namespace {

constexpr const char* kEnglishFile = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
constexpr const char* kGermanFile = "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n";
const std::string kDated = "+Vemokeep_2024-03-09";

// Holds every file's hashing until let go, asking its caller meanwhile as the real one does between chunks.
struct GatedHashing : vk::platform::Hashing {
    explicit GatedHashing(vk::platform::Hashing& real) : real(real) {}
    vk::platform::Hashing& real;
    std::atomic<bool> closed{false};
    std::string sha256_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) override {
        // Let go after a while all the same, so a check that never hears its stop fails rather than hangs.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (closed.load() && std::chrono::steady_clock::now() < give_up) {
            if (progress && !progress(0))
                throw vk::Error("stopped");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return real.sha256_file(path, progress);
    }
    Protected sha256_protected_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) override {
        return {sha256_file(path, progress), Protection::Had};
    }
    std::string sha256(std::string_view bytes) override { return real.sha256(bytes); }
};

struct Shown {
    std::string caption, check, cancel, close;
    std::vector<std::string> list;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << s.caption << " | " << s.check << " | " << s.cancel << " | " << s.close;
    for (const auto& line : s.list)
        os << " | " << line;
    return os;
}

struct CheckWindow : ::testing::Test {
    AppHarness h;
    fs::path keep = h.target / "+Vemokeep";
    GatedHashing gated{*h.system.hashing};

    void SetUp() override {
        h.system.hashing = &gated;
        AppHarness::write(h.stick / "notes.txt", "hello\r\n");
        AppHarness::write(h.stick / "docs" / "plan.txt", "the plan");
        fs::create_directories(h.stick / "empty");
        AppHarness::write(h.settings(), kEnglishFile);
    }
    vk::forms::Form& main() { return h.form("Hauptform"); }
    vk::forms::Form& window() { return h.form("frmCheck"); }
    vk::forms::Control& c(const char* name) { return window().control(name); }
    // `act` at the first turn the busy program gives its windows; `given` says whether it came.
    bool given = false;
    void at_first_turn(std::function<void()> act) {
        given = false;
        h.front_end.on_pump = [this, act = std::move(act)] {
            if (given)
                return;
            given = true;
            act();
        };
    }

    // Backups onto d: by the real program, each in a run of its own.
    void back_up(int runs = 1) {
        for (int run = 0; run < runs; ++run) {
            h.start();
            main().control("Drive1").set_drive(*vk::Drive::of("d:"));
            main().control("Command1").click();
            h.close_main();
        }
    }
    // The program started with d: chosen and the window opened from its menu item.
    vk::forms::Form& open(const char* settings = nullptr) {
        if (settings)
            AppHarness::write(h.settings(), settings);
        h.start();
        main().control("Drive1").set_drive(*vk::Drive::of("d:"));
        main().control("mnuSicherungpruefen").click();
        return *h.find("frmCheck");
    }
    Shown shown() {
        return {window().caption(), c(FrmCheck::kCheckButton).text(), c(FrmCheck::kCancelButton).text(),
                c(FrmCheck::kCloseButton).text(), c(FrmCheck::kList).items()};
    }
    std::string check() {
        c(FrmCheck::kCheckButton).click();
        return c(FrmCheck::kResult).text();
    }
    // The line of a check that found the backup as it was made, whose record counts its files.
    std::string intact(bool german = false, const std::string& folder = kDated) {
        const std::string count = std::to_string(vk::backup_record::read(recorded(folder)).value().files);
        return german ? "Unversehrt: " + count + " Dateien" : "Intact: " + count + " files";
    }
    std::string recorded(const std::string& folder = kDated) {
        return h.system.files->read_unicode_text("d:\\+Vemokeep\\" + folder + ".ini", 65536);
    }
    // The record as an earlier version wrote it, which counts the empty folders without naming them.
    void name_no_folders() {
        const std::string record = recorded();
        std::string kept;
        for (std::string_view text = record; !text.empty();)
            if (const std::string_view line = vk::text::take_line(text); !line.starts_with(";EmptyFolder="))
                kept += std::string(line) + "\r\n";
        h.system.files->write_unicode_text("d:\\+Vemokeep\\" + kDated + ".ini", kept);
    }
    // The stick's own identity and serial, as its first backup wrote them, for a record made by hand.
    vk::backup_record::Record stick_record(const std::string& folder) {
        const auto first = vk::backup_record::read(recorded());
        EXPECT_TRUE(first);
        vk::backup_record::Record r = first.value_or(vk::backup_record::Record{});
        r.folder = folder;
        r.manifest.clear();
        r.manifest_sha256.clear();
        return r;
    }
};

} // namespace

TEST_F(CheckWindow, ItsMenuItemFollowsSaveAndOpensItInTheCurrentLanguage) {
    back_up();
    const std::uint64_t files = vk::backup_record::read(recorded()).value().files;
    struct Case {
        const char* settings;
        std::vector<std::string> file_menu;
        Shown shown;
    };
    const Case cases[] = {
        {kGermanFile,
         {"mnuSicherungstarten=Sicherung starten", "mnuSicherungpruefen=&Sicherungen \u2026", "mnuStrich1=-",
          "mnuBeenden=Beenden"},
         {"+Sicherungen",
          "Pr\u00fcfen",
          "Abbrechen",
          "Schlie\u00dfen",
          {"09.03.2024 10:15  0,0 MB  " + std::to_string(files) + " Dateien"}}},
        {kEnglishFile,
         {"mnuSicherungstarten=Sa&ve", "mnuSicherungpruefen=&Backups \u2026", "mnuStrich1=-", "mnuBeenden=E&xit"},
         {"+Backups", "Check", "Cancel", "Close", {"2024-03-09 10:15  0.0 MB  " + std::to_string(files) + " files"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        AppHarness::write(h.settings(), c.settings);
        h.start();
        std::vector<std::string> file_menu;
        for (const auto& control : main().controls())
            if (control->container() && control->container()->name() == "mnuDatei")
                file_menu.push_back(control->name() + "=" + control->text());
        EXPECT_EQ(file_menu, c.file_menu);
        EXPECT_FALSE(h.find("frmCheck")->loaded()) << "nothing loads it at start-up";
        auto& shown_window = open();
        EXPECT_TRUE(shown_window.visible());
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(shown_window.state().border, vk::forms::Border::FixedTool);
        EXPECT_FALSE(shown_window.state().in_taskbar);
        EXPECT_EQ(this->c(FrmCheck::kList).list_index(), 0) << "the newest is selected";
        EXPECT_TRUE(this->c(FrmCheck::kCheckButton).enabled());
        EXPECT_FALSE(this->c(FrmCheck::kCancelButton).enabled()) << "only while a check runs";
        EXPECT_EQ(this->c(FrmCheck::kResult).text(), "");
        this->c(FrmCheck::kCloseButton).click();
        EXPECT_FALSE(shown_window.loaded());
        h.close_main();
    }
}

TEST_F(CheckWindow, FollowsLanguageChangesOnlyWhileLoaded) {
    back_up();
    AppHarness::write(h.settings(), kEnglishFile);
    h.start();
    auto& languages = h.form("frmLanguages");
    languages.control("Option2").click();
    EXPECT_FALSE(h.find("frmCheck")->loaded()) << "the broadcast must not load it";
    languages.control("Option1").click();
    main().control("Drive1").set_drive(*vk::Drive::of("d:"));
    main().control("mnuSicherungpruefen").click();
    EXPECT_EQ(check(), intact());
    languages.control("Option2").click();
    EXPECT_EQ(window().caption(), "+Sicherungen");
    EXPECT_EQ(c(FrmCheck::kList).items().at(0).substr(0, 10), "09.03.2024");
    EXPECT_EQ(c(FrmCheck::kResult).text(), intact(true)) << "the result too";
    EXPECT_EQ(c(FrmCheck::kList).list_index(), 0);
    languages.control("Option1").click();
    EXPECT_EQ(c(FrmCheck::kResult).text(), intact());
}

TEST_F(CheckWindow, ListsThisSticksBackupsOnTheChosenDriveNewestFirst) {
    // Nothing there yet, in both languages.
    for (const auto& [settings, line] : {std::pair{kEnglishFile, "No backup of this stick on D:"},
                                         std::pair{kGermanFile, "Keine Sicherung dieses Sticks auf D:"}}) {
        open(settings);
        EXPECT_EQ(c(FrmCheck::kList).items(), std::vector<std::string>{line});
        EXPECT_EQ(c(FrmCheck::kList).list_index(), -1);
        EXPECT_FALSE(c(FrmCheck::kCheckButton).enabled());
        c(FrmCheck::kCheckButton).click();
        EXPECT_EQ(c(FrmCheck::kResult).text(), "");
        h.close_main();
    }

    back_up(2);
    // A backup of 253.4 MB in 3,007 files, newer than both; another stick's, listed nowhere.
    const std::string big = kDated + "_9";
    auto record = stick_record(big);
    record.sequence = 7;
    record.date = "2026-12-24";
    record.files = 3007;
    record.bytes = 265'705'062;
    AppHarness::write(keep / big / "a.txt", "a");
    AppHarness::write(keep / (big + ".ini"), vk::backup_record::write(record));
    auto other = stick_record(kDated + "_8");
    other.sequence = 8;
    other.identity = "FFEEDDCCBBAA99887766554433221100";
    AppHarness::write(keep / other.folder / "a.txt", "a");
    AppHarness::write(keep / (other.folder + ".ini"), vk::backup_record::write(other));

    open(kEnglishFile);
    const auto& items = c(FrmCheck::kList).items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], "2026-12-24 10:15  253.4 MB  3,007 files") << "no manifest: no changes to count";
    EXPECT_EQ(items[1].substr(0, 10), "2024-03-09");
    EXPECT_EQ(c(FrmCheck::kList).list_index(), 0);
    EXPECT_EQ(check(), "No manifest") << "a record without one";
    c(FrmCheck::kList).set_list_index(1);
    EXPECT_EQ(c(FrmCheck::kResult).text(), "") << "another backup chosen";
    EXPECT_EQ(check(), intact(false, kDated + "_1")) << "the second, which holds the first one's note too";
    h.close_main();
    open(kGermanFile);
    EXPECT_EQ(c(FrmCheck::kList).items()[0], "24.12.2026 10:15  253,4 MB  3.007 Dateien");
}

TEST_F(CheckWindow, SaysWhatTheCheckFound) {
    const fs::path in = keep / kDated;
    const std::string long_name = std::string(150, 'x') + ".txt";
    const std::string kIntact = "=";
    struct Case {
        const char* what;
        std::function<void()> after; // what happened to the backup since it was made
        const char* settings;
        std::string result; // kIntact: as the record counts the files
        bool whole = true;  // every file was hashed: the bar is full
    };
    const Case cases[] = {
        {"untouched", [] {}, kEnglishFile, kIntact},
        {"untouched, in German", [] {}, kGermanFile, kIntact},
        {"a byte changed", [&] { AppHarness::write(in / "docs" / "plan.txt", "the plat"); }, kEnglishFile,
         "Changed: 1, first: docs/plan.txt"},
        {"a byte changed, in German", [&] { AppHarness::write(in / "docs" / "plan.txt", "the plat"); }, kGermanFile,
         "Ge\u00e4ndert: 1, zuerst: docs/plan.txt"},
        {"missing and added, a line each",
         [&] {
             fs::rename(in / "notes.txt", in / "Notes.txt");
             AppHarness::write(in / "z.txt", "");
         },
         kEnglishFile, "Missing: 1, first: notes.txt\nAdded: 2, first: Notes.txt"},
        {"an empty folder removed", [&] { fs::remove(in / "empty"); }, kEnglishFile, "Missing: 1, first: empty/"},
        {"a folder added, in German", [&] { fs::create_directories(in / "neu"); }, kGermanFile,
         "Hinzugef\u00fcgt: 1, zuerst: neu/"},
        {"a junction inside, to a folder elsewhere",
         [&] {
             AppHarness::write(h.root / "outside" / "theirs.txt", "not the backup's");
             fs::create_directory_symlink(h.root / "outside", in / "elsewhere");
         },
         kEnglishFile, "Added: 1, first: elsewhere/"},
        {"an empty folder removed, the record naming none, in German",
         [&] {
             name_no_folders();
             fs::remove(in / "empty");
         },
         kGermanFile, "Fehlt: 1 leerer Ordner"},
        {"an empty folder added, the record naming none",
         [&] {
             name_no_folders();
             fs::create_directories(in / "new");
         },
         kEnglishFile, "Added: 1 folder"},
        {"the backup itself now a link to its copy",
         [&] {
             fs::remove_all(h.root / "copy");
             fs::rename(in, h.root / "copy");
             fs::create_directory_symlink(h.root / "copy", in);
         },
         kEnglishFile, "The backup is a link to another place", false},
        {"the manifest damaged", [&] { AppHarness::write(keep / (kDated + ".sha256"), "damaged"); }, kGermanFile,
         "Das Pr\u00fcfprotokoll ist besch\u00e4digt", false},
        {"the manifest gone", [&] { fs::remove(keep / (kDated + ".sha256")); }, kEnglishFile, "No manifest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(keep);
        back_up();
        c.after();
        const auto before = vk::test::snapshot(h.target);
        open(c.settings);
        EXPECT_EQ(check(), c.result == kIntact ? intact(c.settings == kGermanFile) : c.result);
        EXPECT_EQ(this->c(FrmCheck::kProgress).value(), c.whole ? 100 : 0);
        EXPECT_TRUE(this->c(FrmCheck::kCheckButton).enabled()) << "ready for another check";
        EXPECT_FALSE(this->c(FrmCheck::kCancelButton).enabled());
        EXPECT_EQ(vk::test::snapshot(h.target), before) << "a check writes nothing";
        h.close_main();
    }

    // A long name gives way in its middle, so the line stays within the window.
    fs::remove_all(keep);
    AppHarness::write(h.stick / "docs" / long_name, "long");
    back_up();
    AppHarness::write(in / "docs" / long_name, "LONG");
    open(kEnglishFile);
    const std::string line = check();
    EXPECT_TRUE(line.starts_with("Changed: 1, first: docs/xx")) << line;
    EXPECT_TRUE(line.ends_with("xx.txt")) << line;
    EXPECT_NE(line.find("\u2026"), std::string::npos) << line;
    auto& result = c(FrmCheck::kResult);
    EXPECT_LE(h.front_end.measure(result.font(), line).width, result.width());

    // The backup gone since the list was made.
    fs::remove_all(in);
    EXPECT_EQ(check(), "Cannot read d:\\+Vemokeep\\" + kDated);
}

TEST_F(CheckWindow, CancelOrACloseDuringTheCheckStopsItAndWritesNothing) {
    back_up();
    const auto before = vk::test::snapshot(h.target);
    struct Case {
        const char* what;
        std::function<void(CheckWindow&)> input;
        bool window_stays, program_runs;
    };
    const Case cases[] = {
        {"Cancel", [](CheckWindow& t) { t.c(FrmCheck::kCancelButton).click(); }, true, true},
        {"the close box", [](CheckWindow& t) { t.window().request_close(); }, false, true},
        {"the Close button", [](CheckWindow& t) { t.c(FrmCheck::kCloseButton).click(); }, false, true},
        {"the main window closed", [](CheckWindow& t) { t.h.close_main(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& shown_window = open();
        gated.closed = true;
        bool busy_shown = false;
        at_first_turn([&] {
            busy_shown = !this->c(FrmCheck::kCheckButton).enabled() && this->c(FrmCheck::kCancelButton).enabled() &&
                         !this->c(FrmCheck::kList).enabled();
            // A second click meanwhile starts nothing.
            this->c(FrmCheck::kCheckButton).click();
            c.input(*this);
        });
        this->c(FrmCheck::kCheckButton).click();
        h.front_end.on_pump = nullptr;
        gated.closed = false;
        EXPECT_TRUE(given);
        EXPECT_TRUE(busy_shown);
        EXPECT_EQ(shown_window.loaded(), c.window_stays);
        EXPECT_EQ(h.program->ended(), !c.program_runs);
        if (c.window_stays) {
            EXPECT_EQ(this->c(FrmCheck::kResult).text(), "Check cancelled");
            EXPECT_TRUE(this->c(FrmCheck::kCheckButton).enabled());
            EXPECT_FALSE(this->c(FrmCheck::kCancelButton).enabled());
            EXPECT_EQ(check(), intact()) << "a check after the cancelled one";
        }
        EXPECT_EQ(vk::test::snapshot(h.target), before);
        if (!h.program->ended())
            h.close_main();
    }
}

// A backup started during a check would run inside the check's turns, writing or recycling what is being read; a
// check started during a backup, inside the run's. Each greys and refuses the other's start while it goes on.
TEST_F(CheckWindow, ABackupAndACheckNeverRunTogether) {
    back_up();
    {
        SCOPED_TRACE("a backup started during a check");
        open();
        auto& start_item = main().control("mnuSicherungstarten");
        auto& start_button = main().control("Command1");
        const std::size_t copies = h.shell->calls.size();
        gated.closed = true;
        bool greyed = false;
        at_first_turn([&] {
            greyed = !start_item.enabled() && !start_button.enabled();
            start_button.click();
            start_item.click();
            gated.closed = false;
        });
        c(FrmCheck::kCheckButton).click();
        h.front_end.on_pump = nullptr;
        EXPECT_TRUE(given);
        EXPECT_TRUE(greyed);
        EXPECT_EQ(h.shell->calls.size(), copies) << "no backup ran";
        EXPECT_EQ(c(FrmCheck::kResult).text(), intact());
        EXPECT_TRUE(start_item.enabled() && start_button.enabled()) << "offered again once the check has ended";
        h.close_main();
    }
    {
        SCOPED_TRACE("a check started during a backup");
        open();
        bool greyed = false;
        at_first_turn([&] {
            greyed = !c(FrmCheck::kCheckButton).enabled();
            c(FrmCheck::kCheckButton).click();
        });
        main().control("Command1").click();
        h.front_end.on_pump = nullptr;
        EXPECT_TRUE(given);
        EXPECT_TRUE(greyed);
        EXPECT_EQ(c(FrmCheck::kResult).text(), "") << "no check ran";
        EXPECT_TRUE(c(FrmCheck::kCheckButton).enabled()) << "offered again once the backup has ended";
        h.close_main();
    }
}
