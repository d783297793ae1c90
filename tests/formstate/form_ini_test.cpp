// The settings walk on any form: keys, value rules, what Save writes and what Load restores.
#include "core/error.h"
#include "forms/program.h"
#include "formstate/form_ini.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vk;
using forms::Kind;
using vk::test::AppHarness;

namespace {

class Store : public forms::Form {
  public:
    explicit Store(forms::Program& p) : Form(p, "frmStore") {}
    int clicks_x = 0, clicks_y = 0;

  protected:
    void build() override {
        add({.name = "Label1", .kind = Kind::Label, .text = "not stored"});
        add({.name = "Text1", .kind = Kind::TextBox});
        auto& list = add({.name = "List1", .kind = Kind::ListBox});
        list.set_items({"a", "b", "c"}, 0);
        add({.name = "Check1", .kind = Kind::CheckBox});
        auto& y = add({.name = "OptY", .kind = Kind::OptionButton});
        auto& x = add({.name = "OptX", .kind = Kind::OptionButton});
        add({.name = "Arr", .kind = Kind::TextBox, .index = 0});
        add({.name = "Arr", .kind = Kind::TextBox, .index = 3});
        add({.name = "mnuFile", .kind = Kind::MenuItem, .text = "File"});
        x.on_click = [this] { ++clicks_x; };
        y.on_click = [this] { ++clicks_y; };
    }
};

struct FormIni : ::testing::Test {
    AppHarness h; // its services: the program's folder is e:\ on the scratch stick
    forms::HeadlessObserver observer;
    forms::HeadlessToolkit toolkit;
    forms::Program program{observer, toolkit, [] { return forms::Extent{14400, 10800}; }};
    Store& form = program.add<Store>();
    fs::path ini() const { return h.settings(); }
    void SetUp() override { fs::create_directories(ini().parent_path()); }
    bool load() { return formstate::FormINI_Load(h.system, form); }
};

} // namespace

TEST(FormIniPath, RootAndSubfolder) {
    for (const auto& [folder, expected] :
         {std::pair{"e:\\", "e:\\+Vemo/+Vemokeep/+Vemo.ini"}, {"e:\\Tools", "e:\\Tools\\+Vemo/+Vemokeep/+Vemo.ini"}}) {
        AppHarness h;
        const std::string program_folder = folder;
        h.configure([&program_folder](auto& config) { config.program_folder = program_folder; });
        EXPECT_EQ(formstate::FormINI_Path(h.system), expected);
    }
}

TEST_F(FormIni, SaveWritesStorableControlsInCollectionOrder) {
    form.control("Text1").set_text("ab\r\ncd");
    form.control("List1").set_list_index(2);
    form.control("Check1").set_value(1);
    form.control("OptX").set_value(-1);
    form.control("Arr", 3).set_text("z");
    formstate::FormINI_Save(h.system, form);
    EXPECT_EQ(AppHarness::read(ini()),
              "[frmStore]\r\nText1=ab~|~cd\r\nList1=2\r\nCheck1=1\r\nOptY=0\r\nOptX=-1\r\nArr(3)=z\r\n");
}

TEST_F(FormIni, SaveNeverRemovesAnEntryAndEmptyWritesNothing) {
    AppHarness::write(ini(), "[frmStore]\r\nText1=old\r\nArr(0)=kept\r\n[Other]\r\nK=V\r\n");
    form.control("List1").set_list_index(1);
    formstate::FormINI_Save(h.system, form);
    EXPECT_EQ(AppHarness::read(ini()), "[frmStore]\r\nText1=old\r\nArr(0)=kept\r\nList1=1\r\nCheck1=0\r\nOptY=0\r\n"
                                       "OptX=0\r\n[Other]\r\nK=V\r\n");
    EXPECT_TRUE(load());
    EXPECT_EQ(form.control("Text1").text(), "old");
}

TEST_F(FormIni, NoFileOrAHiddenOneChangesNothing) {
    form.control("List1").set_list_index(1);
    EXPECT_FALSE(load());
    AppHarness::write(ini(), "[frmStore]\r\nList1=2\r\n");
    h.system.files->set_hidden_only("+Vemo/+Vemokeep/+Vemo.ini");
    EXPECT_FALSE(load());
    EXPECT_EQ(form.control("List1").list_index(), 1);
}

TEST_F(FormIni, SaveIntoAMissingFolderStoresNothing) {
    fs::remove_all(ini().parent_path());
    formstate::FormINI_Save(h.system, form);
    EXPECT_FALSE(fs::exists(ini()));
    EXPECT_FALSE(load());
}

TEST_F(FormIni, LoadAppliesValuesByKind) {
    AppHarness::write(ini(), "[FRMSTORE]\r\ntext1=x~|~y\r\nList1=1.5\r\nCheck1=2.9\r\nOptY=-1\r\nOptX=2\r\n"
                             "Arr(3)=third\r\nLabel1=changed\r\n");
    EXPECT_TRUE(load());
    EXPECT_EQ(form.control("Text1").text(), "x\r\ny");
    EXPECT_EQ(form.control("List1").list_index(), 2);
    EXPECT_EQ(form.control("Check1").value(), 2);
    EXPECT_EQ(form.control("OptX").value(), -1); // restored after OptY, so it wins
    EXPECT_EQ(form.control("OptY").value(), 0);
    EXPECT_EQ(form.clicks_y, 1);
    EXPECT_EQ(form.clicks_x, 1);
    EXPECT_EQ(form.control("Arr", 3).text(), "third");
    EXPECT_EQ(form.control("Label1").text(), "not stored");
}

TEST_F(FormIni, LoadTable) {
    struct Case {
        const char* what;
        std::string section; // the lines after [frmStore]
        bool throws;
        int list;
        int check;
    };
    const Case cases[] = {
        {"only another section", "", false, 0, 0},
        {"empty value skipped", "List1=\r\nCheck1=1\r\n", false, 0, 1},
        {"past the end selects the first", "List1=3\r\n", false, 0, 0},
        {"last entry", "List1=2\r\n", false, 2, 0},
        {"letters fail at the list", "List1=abc\r\nCheck1=1\r\n", true, 0, 0},
        {"outside 16 bits fails", "List1=40000\r\n", true, 0, 0},
        {"below -1 is refused by the list", "List1=-2\r\n", true, 0, 0},
        {"earlier values stay when a later one fails", "List1=1\r\nCheck1=5\r\n", true, 1, 0},
        {"check box floored", "Check1=0.99\r\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        AppHarness run;
        forms::HeadlessObserver obs;
        forms::HeadlessToolkit toolkit;
        forms::Program p{obs, toolkit, [] { return forms::Extent{14400, 10800}; }};
        auto& f = p.add<Store>();
        AppHarness::write(run.settings(),
                          "[Other]\r\nA=1\r\n" + (c.section.empty() ? std::string() : "[frmStore]\r\n" + c.section));
        if (c.throws)
            EXPECT_THROW(formstate::FormINI_Load(run.system, f), Error) << c.what;
        else
            EXPECT_TRUE(formstate::FormINI_Load(run.system, f)) << c.what;
        EXPECT_EQ(f.control("List1").list_index(), c.list) << c.what;
        EXPECT_EQ(f.control("Check1").value(), c.check) << c.what;
    }
}

TEST_F(FormIni, LongValuesAreCutTo255StoredCharacters) {
    std::string stored;
    for (int i = 0; i < 100; ++i)
        stored += "ab~|~"; // 500 characters stored
    AppHarness::write(ini(), "[frmStore]\r\nText1=" + stored + "\r\n");
    EXPECT_TRUE(load());
    // 255 stored characters: 51 "ab~|~" groups, each giving "ab" and a line break.
    std::string expected;
    for (int i = 0; i < 51; ++i)
        expected += "ab\r\n";
    EXPECT_EQ(form.control("Text1").text(), expected);
}
