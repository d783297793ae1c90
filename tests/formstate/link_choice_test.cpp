// The link choice in its own section of the settings file: what reads as on, and what a change writes.
#include "formstate/link_choice.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::test::AppHarness;

TEST(LinkChoice, OnlyLinkEqualsOneIsOn) {
    struct Case {
        const char* settings;
        bool on;
    };
    for (const Case& c :
         {Case{"[Linking]\r\nLink=1\r\n", true}, Case{"[linking]\r\nlink = 1\r\n", true},
          Case{"[Linking]\r\nLink=0\r\n", false}, Case{"[Linking]\r\nLink=-1\r\n", false},
          Case{"[Linking]\r\nLink=yes\r\n", false}, Case{"[Other]\r\nLink=1\r\n", false}, Case{"", false}}) {
        AppHarness h;
        AppHarness::write(h.settings(), c.settings);
        EXPECT_EQ(vk::formstate::load_link_choice(h.system), c.on) << c.settings;
    }
    AppHarness h;
    EXPECT_FALSE(vk::formstate::load_link_choice(h.system)) << "no settings file";
}

TEST(LinkChoice, AChangeRewritesItsKeyAndLeavesTheRest) {
    AppHarness h;
    constexpr const char* kEnglish = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
    AppHarness::write(h.settings(), kEnglish);
    vk::formstate::store_link_choice(h.system, true);
    EXPECT_EQ(AppHarness::read(h.settings()), std::string(kEnglish) + "[Linking]\r\nLink=1\r\n");
    vk::formstate::store_link_choice(h.system, false);
    EXPECT_EQ(AppHarness::read(h.settings()), std::string(kEnglish) + "[Linking]\r\nLink=0\r\n");
    EXPECT_FALSE(vk::formstate::load_link_choice(h.system));
}
