// The about window's link and the disclaimer window's texts.
#include "infowindows/frm_disclaimer.h"
#include "infowindows/frm_info.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

using vk::infowindows::FrmDisclaimer;
using vk::infowindows::FrmInfo;
using vk::test::AppHarness;

namespace {

struct About : ::testing::Test {
    AppHarness h;
    FrmInfo* info = nullptr;
    vk::forms::Control* link = nullptr;
    void SetUp() override {
        h.start();
        h.form("Hauptform").control("mnuInfo").click();
        info = &h.program->get<FrmInfo>("frmInfo");
        link = &info->control(FrmInfo::kLinkLabel);
    }
    bool blue_and_underlined() const { return link->fore_color() == 0x00FF0000u && link->font().underline; }
};

} // namespace

TEST_F(About, OpensShownWithTheProductTexts) {
    EXPECT_TRUE(info->visible());
    EXPECT_EQ(info->caption(), "+Vemokeep");
    EXPECT_EQ(info->control(FrmInfo::kVersionLabel).text(), "+Vemokeep v1.0.1.9");
    EXPECT_EQ(link->text().rfind("https://", 0), 0u);
    EXPECT_EQ(info->control(FrmInfo::kNoticeLabel).text().rfind("|| ", 0), 0u);
    EXPECT_EQ(info->control(FrmInfo::kContactLabel).text().rfind("|| ", 0), 0u);
}

TEST_F(About, AClickBeforeAnyMoveDoesNothing) {
    link->click();
    EXPECT_TRUE(h.shell->executed.empty());
}

TEST_F(About, BandEdgesAreOutsideWithTheLabelSizedToItsText) {
    const double height = link->height(); // sized to its text: the band is the whole label
    struct Case {
        double y;
        bool armed;
    };
    for (const Case c : {Case{height / 2, true}, Case{0, false}, Case{1, true}, Case{height - 1, true},
                         Case{height, false}, Case{-3, false}}) {
        link->mouse_move(0, c.y);
        EXPECT_EQ(info->link_armed(), c.armed) << c.y;
        EXPECT_EQ(link->mouse_pointer(), c.armed ? 99 : 0) << c.y;
    }
}

TEST_F(About, BandOfATallerLabel) {
    const double text_height = link->height();
    link->move(link->left(), link->top(), link->width(), text_height + 200); // margin = 100
    link->mouse_move(0, 100);
    EXPECT_FALSE(info->link_armed());
    link->mouse_move(0, 101);
    EXPECT_TRUE(info->link_armed());
    link->mouse_move(0, text_height + 100);
    EXPECT_FALSE(info->link_armed());
    EXPECT_TRUE(blue_and_underlined()); // disarming leaves the look
}

TEST_F(About, LooksFollowTheSurfaceAndTheClickOpensExactlyTheText) {
    link->mouse_move(0, link->height() / 2);
    EXPECT_TRUE(blue_and_underlined());
    info->control(FrmInfo::kLogoBox).mouse_move(10, 10); // another control: nothing changes
    EXPECT_TRUE(blue_and_underlined());
    info->mouse_move(50, 50); // the window's own surface: plain look, still armed
    EXPECT_FALSE(link->font().underline);
    EXPECT_EQ(link->fore_color(), 0x80000012u);
    EXPECT_TRUE(info->link_armed());
    link->click();
    // Owned by the about window, the default verb, exactly the shown text, shown normally.
    ASSERT_NE(h.front_end.owner(*info), 0u);
    ASSERT_NE(h.front_end.owner(*info), h.front_end.owner(h.form("Hauptform")));
    const vk::platform::ShellExecuteRequest expected{.owner = h.front_end.owner(*info),
                                                     .operation = std::nullopt,
                                                     .file = link->text(),
                                                     .parameters = std::nullopt,
                                                     .directory = std::nullopt,
                                                     .show_command = 1};
    EXPECT_EQ(h.shell->executed, std::vector{expected});
}

TEST_F(About, ReopenedItStartsPlainAndCentred) {
    link->mouse_move(0, link->height() / 2);
    info->request_close();
    EXPECT_FALSE(info->loaded());
    h.form("Hauptform").control("mnuInfo").click();
    EXPECT_FALSE(info->control(FrmInfo::kLinkLabel).font().underline);
    EXPECT_EQ(info->control(FrmInfo::kLinkLabel).fore_color(), 0x80000012u);
    const auto screen = h.system.screen->size_twips();
    const auto outer = h.front_end.outer_size(*info);
    EXPECT_DOUBLE_EQ(info->left(), (screen.width - outer.width) / 2);
}

TEST(Disclaimer, DesignTextUntilTheNextBroadcast) {
    AppHarness h;
    h.start(); // English
    auto& main = h.form("Hauptform");
    main.control("mnuDisclaimer").click();
    auto& disclaimer = h.form("frmDisclaimer");
    EXPECT_TRUE(disclaimer.visible());
    EXPECT_EQ(disclaimer.control(FrmDisclaimer::kNoticeLabel).text(),
              "Attention:\nthe Author isn't liable for damages caused by the program");
    disclaimer.request_close();
    main.control("mnuDisclaimer").click();
    EXPECT_EQ(disclaimer.control(FrmDisclaimer::kNoticeLabel).text(),
              "F\xC3\xBCr etwaige Sch\xC3\xA4"
              "den, die durch das Programm verursacht werden haftet der Autor nicht.");
    EXPECT_EQ(disclaimer.caption(), "+Disclaimer");
    h.form("frmLanguages").control("Option1").set_value(0);
    h.form("frmLanguages").control("Option1").click(); // a broadcast reaches it
    EXPECT_EQ(disclaimer.control(FrmDisclaimer::kNoticeLabel).text().substr(0, 11), "Attention:\n");
    EXPECT_EQ(disclaimer.caption(), "+Disclaimer");
}

TEST(Disclaimer, ABroadcastWhileClosedLoadsItHiddenInTheCurrentLanguage) {
    AppHarness h;
    h.start();
    h.form("frmDisclaimer").request_close();
    h.form("frmLanguages").control("Option2").click();
    auto* disclaimer = h.find("frmDisclaimer");
    EXPECT_TRUE(disclaimer->loaded());
    EXPECT_FALSE(disclaimer->visible());
    h.form("Hauptform").control("mnuDisclaimer").click();
    EXPECT_EQ(disclaimer->control(FrmDisclaimer::kNoticeLabel).text().substr(0, 3), "F\xC3\xBC");
}
