// The language window: start-up outcomes, flags, the broadcast's runs and when the choice is stored.
#include "language/frm_languages.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

using vk::language::FrmLanguages;
using vk::test::AppHarness;

namespace {

struct Shown {
    std::string main_label, disclaimer, initials_caption, languages_caption;
};

Shown texts(AppHarness& h) {
    return {h.form("Hauptform").control("Label1").text(), h.form("frmDisclaimer").control("Label1").text(),
            h.form("frmInitialen").caption(), h.form("frmLanguages").caption()};
}

const Shown kEnglish{"Save Data of your USB-Stick. Backup Folder:",
                     "Attention:\nthe Author isn't liable for damages caused by the program", "+Initials",
                     "+Languages"};
const Shown kGerman{"Sichern sie die Daten ihres USB-Sticks. Speicherort:",
                    "F\xC3\xBCr etwaige Sch\xC3\xA4"
                    "den, die durch das Programm verursacht werden haftet der Autor nicht.",
                    "+Initialen", "+Sprachen"};

bool operator==(const Shown& a, const Shown& b) {
    return a.main_label == b.main_label && a.disclaimer == b.disclaimer && a.initials_caption == b.initials_caption &&
           a.languages_caption == b.languages_caption;
}
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.main_label << " | " << s.languages_caption;
}

} // namespace

TEST(LanguageStart, ThreeOutcomes) {
    struct Case {
        const char* what;
        std::string ini;
        Shown expected;
        bool initials_loaded;
        int option1, option2;
    };
    const Case cases[] = {
        {"no settings file", "", kEnglish, true, -1, 0},
        {"main window's entries only", "[Hauptform]\r\nDrive1=0\r\n", kGerman, false, 0, 0},
        {"German stored", "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n", kGerman, true, 0, -1},
        {"English stored", "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n", kEnglish, true, -1, 0},
        {"both stored as selected: Option1 is restored last", "[frmLanguages]\r\nOption2=-1\r\nOption1=-1\r\n",
         kEnglish, true, -1, 0},
        {"a stored 2 selects", "[frmLanguages]\r\nOption2=2\r\n", kGerman, true, 0, -1},
        {"both cleared", "[frmLanguages]\r\nOption2=0\r\nOption1=0\r\n", kGerman, false, 0, 0},
        {"a bad value keeps what came before", "[frmLanguages]\r\nOption2=-1\r\nOption1=yes\r\n", kGerman, true, 0, -1},
        {"a bad first value falls back to English", "[frmLanguages]\r\nOption2=x\r\nOption1=-1\r\n", kEnglish, true, -1,
         0},
    };
    for (const Case& c : cases) {
        AppHarness h;
        if (!c.ini.empty())
            AppHarness::write(h.settings(), c.ini);
        h.start();
        EXPECT_EQ(h.find("frmInitialen")->loaded(), c.initials_loaded) << c.what;
        EXPECT_EQ(h.find("frmDisclaimer")->loaded(), c.initials_loaded) << c.what;
        auto& lang = h.form("frmLanguages");
        EXPECT_EQ(lang.control("Option1").value(), c.option1) << c.what;
        EXPECT_EQ(lang.control("Option2").value(), c.option2) << c.what;
        EXPECT_FALSE(lang.visible()) << c.what;
        EXPECT_EQ(texts(h), c.expected) << c.what;
        EXPECT_TRUE(h.form("Hauptform").visible()) << c.what;
    }
}

TEST(LanguageWindow, BroadcastRunsInOrderAndTwiceWhenBothAreStored) {
    AppHarness h;
    AppHarness::write(h.settings(), "[frmLanguages]\r\nOption2=-1\r\nOption1=-1\r\n");
    h.start();
    // Both broadcasts loaded the other windows once; the last one left English everywhere.
    EXPECT_EQ(texts(h), kEnglish);
    EXPECT_EQ(h.form("frmInitialen").control("Command1").text(), "&Close");
}

TEST(LanguageWindow, FlagsSwitchEveryWindowAtOnce) {
    AppHarness h;
    h.start();
    auto& lang = h.form("frmLanguages");
    lang.show();
    lang.control(FrmLanguages::kGermanFlag).click();
    EXPECT_EQ(texts(h), kGerman);
    EXPECT_EQ(lang.control("Option1").text(), "Englisch");
    EXPECT_EQ(lang.control("Option2").text(), "Deutsch");
    lang.control(FrmLanguages::kBritishFlag).click();
    EXPECT_EQ(texts(h), kEnglish);
    EXPECT_EQ(lang.control("Option2").text(), "German");
    EXPECT_EQ(h.form("Hauptform").control("mnuSprache").text(), "Change Language");
}

TEST(LanguageWindow, ShownWithTheFocusOnTheChosenLanguageWhichTheArrowKeysSwitch) {
    AppHarness h;
    AppHarness::write(h.settings(), "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n");
    h.start();
    auto& lang = h.form("frmLanguages");
    h.form("Hauptform").control("mnuSprache").click();
    EXPECT_TRUE(lang.visible());
    EXPECT_EQ(lang.focused(), &lang.control("Option2"));
    // Two options: either way is the other one, and every window follows.
    lang.focused()->arrow(false);
    EXPECT_EQ(lang.focused(), &lang.control("Option1"));
    EXPECT_EQ(texts(h), kEnglish);
    lang.focused()->arrow(false);
    EXPECT_EQ(lang.focused(), &lang.control("Option2"));
    EXPECT_EQ(texts(h), kGerman);
}

TEST(LanguageWindow, ClosingItStoresBothOptionsAndTheNextStartShowsTheChoice) {
    AppHarness h;
    h.start();
    auto& lang = h.form("frmLanguages");
    lang.show();
    lang.control("Option2").click();
    lang.request_close();
    EXPECT_FALSE(lang.loaded());
    h.close_main();
    EXPECT_EQ(AppHarness::read(h.settings()),
              "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n[Hauptform]\r\nDrive1=0\r\n");
    h.start();
    EXPECT_EQ(texts(h), kGerman);
    EXPECT_EQ(h.form("Hauptform").control("Drive1").drive(), vk::Drive::of("c:"));
}

TEST(LanguageWindow, ReopenedAfterClosingItRestoresTheStoredChoice) {
    AppHarness h;
    h.start();
    auto& lang = h.form("frmLanguages");
    lang.control("Option2").click();
    lang.request_close();
    lang.show();
    EXPECT_EQ(lang.control("Option2").value(), -1);
    EXPECT_EQ(texts(h), kGerman);
}

TEST(LanguageWindow, TheMainWindowsCloseKeepsTheChoice) {
    struct Case {
        const char* what;
        const char* flag; // clicked before closing; null: none
        const char* close;
        std::string stored;
        Shown next;
    };
    const Case cases[] = {
        {"a first run that never showed the language window", nullptr, "close box",
         "[Hauptform]\r\nDrive1=0\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n", kEnglish},
        {"the German flag, then Exit", FrmLanguages::kGermanFlag, "mnuBeenden",
         "[Hauptform]\r\nDrive1=0\r\n[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n", kGerman},
    };
    for (const Case& c : cases) {
        AppHarness h;
        h.start();
        if (c.flag) {
            h.form("frmLanguages").show();
            h.form("frmLanguages").control(c.flag).click();
        }
        if (std::string(c.close) == "close box")
            h.close_main();
        else
            h.form("Hauptform").control(c.close).click();
        EXPECT_EQ(AppHarness::read(h.settings()), c.stored) << c.what;
        h.start();
        EXPECT_EQ(texts(h), c.next) << c.what;
    }
}

TEST(LanguageWindow, ASettingsFileWithoutItsEntriesStillMeansGerman) {
    AppHarness h;
    AppHarness::write(h.settings(), "[Hauptform]\r\nDrive1=0\r\n"); // written before the choice was kept
    h.start();
    EXPECT_EQ(texts(h), kGerman);
    h.close_main();
    // Stored as it stood: neither option selected, so German again.
    EXPECT_EQ(AppHarness::read(h.settings()),
              "[Hauptform]\r\nDrive1=0\r\n[frmLanguages]\r\nOption2=0\r\nOption1=0\r\n");
    h.start();
    EXPECT_EQ(texts(h), kGerman);
    EXPECT_EQ(h.form("frmLanguages").control("Option1").value(), 0);
    EXPECT_EQ(h.form("frmLanguages").control("Option2").value(), 0);
}

TEST(LanguageWindow, ClosedWithNeitherSelectedStoresZeros) {
    AppHarness h;
    AppHarness::write(h.settings(), "[Hauptform]\r\nDrive1=0\r\n");
    h.start();
    h.form("frmLanguages").request_close();
    EXPECT_EQ(AppHarness::read(h.settings()),
              "[Hauptform]\r\nDrive1=0\r\n[frmLanguages]\r\nOption2=0\r\nOption1=0\r\n");
}

TEST(LanguageWindow, RepeatedSetLanguageGivesTheSameTexts) {
    AppHarness h;
    h.start();
    const Shown once = texts(h);
    for (const char* name : {"Hauptform", "frmDisclaimer", "frmInitialen", "frmLanguages"})
        h.form(name).Set_Language();
    EXPECT_EQ(texts(h), once);
    EXPECT_EQ(h.form("frmInfo").caption(), "+Vemokeep"); // no texts of its own
}
