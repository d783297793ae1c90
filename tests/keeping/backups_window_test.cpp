// The keep-backups window: its menu item, texts in both languages, its default, and when its choice is stored.
#include "keeping/frm_backups.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

using vk::test::AppHarness;

namespace {

constexpr const char* kEnglishFile = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
constexpr const char* kGermanFile = "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n";

struct Shown {
    std::string caption, option1, option2, option3, note;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.caption << " | " << s.option1 << " | " << s.option2 << " | " << s.option3 << " | " << s.note;
}

Shown texts(vk::forms::Form& f) {
    return {f.caption(), f.control("Option1").text(), f.control("Option2").text(), f.control("Option3").text(),
            f.control(vk::keeping::FrmBackups::kNote).text()};
}

const Shown kGerman{"+Sicherungen behalten", "alle", "die letzten 3", "die letzten 10",
                    "\xC3\x84ltere gehen nach einer Sicherung in den Papierkorb (nur Festplatten)"};
const Shown kEnglish{"+Keep backups", "all", "the last 3", "the last 10",
                     "Older ones go to the Recycle Bin after a backup (fixed drives only)"};

std::vector<std::string> options_menu(vk::forms::Form& main) {
    std::vector<std::string> names;
    for (const auto& c : main.controls())
        if (c->container() && c->container()->name() == "mnuOptionen")
            names.push_back(c->name() + "=" + c->text());
    return names;
}

} // namespace

TEST(BackupsWindow, ItsItemOfTheOptionsMenuOpensItInTheCurrentLanguage) {
    struct Case {
        const char* settings;
        std::vector<std::string> menu;
        Shown shown;
    };
    const Case cases[] = {
        {kGermanFile,
         {"mnuInitialen=Initialen hinzuf\xC3\xBCgen", "mnuStrich2=-", "mnuSprache=Sprache \xC3\xA4ndern",
          "mnuSicherungen=Sicherungen behalten \xE2\x80\xA6",
          "mnuVerknuepfen=Unver\xC3\xA4nderte Dateien verkn\xC3\xBCpfen"},
         kGerman},
        {kEnglishFile,
         {"mnuInitialen=Add Initials", "mnuStrich2=-", "mnuSprache=Change Language",
          "mnuSicherungen=Keep backups \xE2\x80\xA6", "mnuVerknuepfen=Link unchanged files"},
         kEnglish},
    };
    for (const Case& c : cases) {
        AppHarness h;
        AppHarness::write(h.settings(), c.settings);
        h.start();
        auto& main = h.form("Hauptform");
        EXPECT_EQ(options_menu(main), c.menu);
        EXPECT_EQ(main.controls().back()->name(), "mnuInfo") << "the ? menu keeps its place";
        EXPECT_FALSE(h.find("frmBackups")->loaded()) << "nothing loads it at start-up";
        main.control("mnuSicherungen").click();
        auto& window = *h.find("frmBackups");
        EXPECT_TRUE(window.visible());
        EXPECT_EQ(texts(window), c.shown);
        EXPECT_EQ(window.state().border, vk::forms::Border::FixedTool);
        EXPECT_FALSE(window.state().in_taskbar);
        EXPECT_EQ(window.control("Option1").value(), -1) << "keeping all is the default";
        EXPECT_EQ(vk::keeping::kept_backups(*h.program), 0u);
    }
}

TEST(BackupsWindow, FollowsLanguageChangesOnlyWhileLoaded) {
    AppHarness h;
    AppHarness::write(h.settings(), "[Hauptform]\r\nDrive1=0\r\n");
    h.start(); // neither language stored: German, and the broadcast has not run
    auto& languages = h.form("frmLanguages");
    languages.control("Option1").click();
    EXPECT_FALSE(h.find("frmBackups")->loaded()) << "the broadcast must not load it";
    EXPECT_FALSE(h.find("frmInfo")->loaded());

    h.form("Hauptform").control("mnuSicherungen").click();
    auto& window = *h.find("frmBackups");
    EXPECT_EQ(texts(window), kEnglish);
    languages.control("Option2").click();
    EXPECT_EQ(texts(window), kGerman);
    EXPECT_EQ(h.form("Hauptform").control("mnuSicherungen").text(), "Sicherungen behalten \xE2\x80\xA6");
    languages.control("Option1").click();
    EXPECT_EQ(texts(window), kEnglish);
}

TEST(BackupsWindow, StoredOnCloseAndAtTheProgramsEnd) {
    const std::string file = std::string(kEnglishFile);
    struct Case {
        const char* what;
        bool close_window; // else the program ends with the window open
    };
    for (const Case c : {Case{"closed by its close box", true}, Case{"left open at the end", false}}) {
        AppHarness h;
        AppHarness::write(h.settings(), file);
        h.start();
        h.form("Hauptform").control("mnuSicherungen").click();
        auto& window = h.form("frmBackups");
        window.control("Option3").click();
        EXPECT_EQ(AppHarness::read(h.settings()).find("frmBackups"), std::string::npos) << c.what;
        if (c.close_window) {
            window.request_close();
            EXPECT_FALSE(window.loaded()) << c.what;
            EXPECT_NE(AppHarness::read(h.settings()).find("[frmBackups]\r\nOption1=0\r\nOption2=0\r\nOption3=-1\r\n"),
                      std::string::npos)
                << c.what << AppHarness::read(h.settings());
        }
        h.close_main();
        EXPECT_NE(AppHarness::read(h.settings()).find("[frmBackups]\r\nOption1=0\r\nOption2=0\r\nOption3=-1\r\n"),
                  std::string::npos)
            << c.what << AppHarness::read(h.settings());

        // The next run restores it without showing it.
        h.start();
        EXPECT_EQ(vk::keeping::kept_backups(*h.program), 10u) << c.what;
        EXPECT_FALSE(h.find("frmBackups")->visible()) << c.what;
    }
}

TEST(BackupsWindow, RestoresWhatCanBeReadAndKeepsAllOtherwise) {
    const std::pair<const char*, unsigned> cases[] = {
        {"", 0},
        {"[frmBackups]\r\nOption1=0\r\nOption2=-1\r\nOption3=0\r\n", 3},
        {"[frmBackups]\r\nOption2=-1\r\n", 3},
        {"[frmBackups]\r\nOption1=0\r\nOption2=0\r\nOption3=0\r\n", 0},
        {"[frmBackups]\r\nOption1=x\r\nOption2=-1\r\n", 0}, // the bad value stops the restore
        {"[frmBackups]\r\nOption2=-1\r\nOption3=nonsense\r\n", 3},
        {"[frmBackups]\r\nOption2=-1\r\nOption3=-1\r\n", 10}, // edited by hand: the last one wins
    };
    for (const auto& [stored, kept] : cases) {
        AppHarness h;
        AppHarness::write(h.settings(), std::string(kEnglishFile) + stored);
        h.start();
        EXPECT_EQ(vk::keeping::kept_backups(*h.program), kept) << stored;
        int selected = 0;
        for (const char* option : {"Option1", "Option2", "Option3"})
            selected += h.form("frmBackups").control(option).value() != 0;
        EXPECT_EQ(selected, 1) << stored;
    }
}

TEST(BackupsWindow, ShownWithTheFocusOnTheChoiceWhichTheArrowKeysMove) {
    AppHarness h;
    AppHarness::write(h.settings(), std::string(kEnglishFile) + "[frmBackups]\r\nOption2=-1\r\n");
    h.start();
    h.form("Hauptform").control("mnuSicherungen").click();
    auto& window = h.form("frmBackups");
    EXPECT_EQ(window.focused(), &window.control("Option2"));
    // Down from the last 3 to the last 10, on to all (wrapping), Up back to the last 10.
    const std::pair<bool, unsigned> keys[] = {{false, 10}, {false, 0}, {true, 10}};
    for (const auto& [back, kept] : keys) {
        window.focused()->arrow(back);
        EXPECT_EQ(vk::keeping::kept_backups(*h.program), kept);
        EXPECT_NE(window.focused()->value(), 0);
    }
}
