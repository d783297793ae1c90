// The language broadcast through the program's real windows: its order, and the loads it runs inside.
#include "app/hauptform.h"
#include "infowindows/frm_disclaimer.h"
#include "infowindows/frm_info.h"
#include "initials/frm_initialen.h"
#include "language/frm_languages.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>
#include <map>
#include <set>

using vk::test::AppHarness;

namespace {

struct Shown {
    std::string main_label, disclaimer, initials_caption, languages_caption;
};

Shown texts(AppHarness& h) {
    return {h.form("Hauptform").control("Label1").text(),
            h.form("frmDisclaimer").control(vk::infowindows::FrmDisclaimer::kNoticeLabel).text(),
            h.form("frmInitialen").caption(), h.form("frmLanguages").caption()};
}

const Shown kEnglish{"Save Data of your USB-Stick. Backup Folder:",
                     "Attention:\nthe Author isn't liable for damages caused by the program", "+Initials",
                     "+Languages"};

bool operator==(const Shown& a, const Shown& b) {
    return a.main_label == b.main_label && a.disclaimer == b.disclaimer && a.initials_caption == b.initials_caption &&
           a.languages_caption == b.languages_caption;
}
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.main_label << " | " << s.languages_caption;
}

// Every Set_Language call, marked with the loads that were running when it came.
struct CallLog {
    std::vector<std::string> calls;
    std::map<std::string, int> loads;
    std::set<std::string> loading;
};

template <class Base> class Recorded : public Base {
  public:
    template <class... Args>
    Recorded(vk::forms::Program& program, CallLog& log, Args&&... args)
        : Base(program, std::forward<Args>(args)...), log_(log) {}
    void Set_Language() override {
        std::string call = this->name();
        if (log_.loading.count(this->name()))
            call += " (own load)";
        if (this->name() != "frmLanguages" && log_.loading.count("frmLanguages"))
            call += " (languages loading)";
        log_.calls.push_back(call);
        Base::Set_Language();
    }

  protected:
    void on_load() override {
        ++log_.loads[this->name()];
        log_.loading.insert(this->name());
        Base::on_load();
        log_.loading.erase(this->name());
    }

  private:
    CallLog& log_;
};

// The program's windows, each recording its calls; the harness's program is replaced by this one.
CallLog& start_recorded(AppHarness& h, CallLog& log) {
    h.program = std::make_unique<vk::forms::Program>(h.front_end, h.front_end, [&h] {
        const auto s = h.system.screen->size_twips();
        return vk::forms::Extent{s.width, s.height};
    });
    auto& p = *h.program;
    vk::Choices& choices = p.add<Recorded<vk::app::Hauptform>>(log, h.system, h.front_end).choices();
    p.add<Recorded<vk::language::FrmLanguages>>(log, h.system, choices);
    p.add<Recorded<vk::initials::FrmInitialen>>(log, h.system, choices);
    p.add<Recorded<vk::infowindows::FrmDisclaimer>>(log, choices);
    p.add<vk::infowindows::FrmInfo>(h.system, h.front_end);
    p.form("Hauptform").show();
    return log;
}

} // namespace

TEST(LanguageBroadcast, ReachesTheFourWindowsInItsOrder) {
    AppHarness h;
    AppHarness::write(h.settings(), "[Hauptform]\r\nDrive1=0\r\n"); // no broadcast at start
    CallLog log;
    start_recorded(h, log);
    log.calls.clear();
    h.form("frmLanguages").control("Option2").click();
    // The initials window, loaded by its call, applies the language in its own load first.
    const std::vector<std::string> expected{"Hauptform", "frmDisclaimer", "frmInitialen (own load)", "frmInitialen",
                                            "frmLanguages"};
    EXPECT_EQ(log.calls, expected);
}

TEST(LanguageBroadcast, NestedInsideTheLoadsItGivesTheSameTexts) {
    AppHarness h; // no settings file: the language window's load selects English and broadcasts
    CallLog log;
    start_recorded(h, log);
    const std::vector<std::string> expected{
        "Hauptform (own load)",                        // the main window's load asks for the language ...
        "Hauptform (own load) (languages loading)",    // ... whose window, loading, broadcasts
        "frmDisclaimer (languages loading)",           //
        "frmInitialen (own load) (languages loading)", // loaded by the broadcast's call
        "frmInitialen (languages loading)",            //
        "frmLanguages (own load)",                     // the broadcast's last call
        "frmLanguages (own load)",                     // the language window's own load ends with it
    };
    EXPECT_EQ(log.calls, expected);
    const std::map<std::string, int> once{
        {"Hauptform", 1}, {"frmDisclaimer", 1}, {"frmInitialen", 1}, {"frmLanguages", 1}};
    EXPECT_EQ(log.loads, once);
    EXPECT_EQ(texts(h), kEnglish);
    EXPECT_EQ(h.form("Hauptform").control("Command1").text(), "Start Backup");
    EXPECT_EQ(h.form("frmInitialen").control(vk::initials::FrmInitialen::kSaveButton).text(), "Sa&ve");
    EXPECT_EQ(h.form("frmLanguages").control("Option2").text(), "German");
}
