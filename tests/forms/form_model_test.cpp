// The form model: lifecycle, lookup, option groups, lists and drive lists, text boxes.
#include "core/error.h"
#include "forms/program.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace vk::forms;

namespace {

class Sample : public Form {
  public:
    explicit Sample(Program& p) : Form(p, "frmSample") {}
    int loads = 0;
    int clicks_a = 0, clicks_b = 0;
    int module_state = 0; // survives unload
    std::function<void(Sample&)> during_load;

  protected:
    void build() override {
        design().caption = "Sample";
        design().width = 3000;
        design().height = 2000;
        add({.name = "Frame1", .kind = Kind::Frame});
        auto& a = add({.name = "OptA", .kind = Kind::OptionButton, .container = "Frame1"});
        auto& b = add({.name = "OptB", .kind = Kind::OptionButton, .container = "Frame1"});
        add({.name = "OptC", .kind = Kind::OptionButton}); // another group: the form itself
        add({.name = "Check", .kind = Kind::CheckBox});
        add({.name = "Progress", .kind = Kind::ProgressBar});
        add({.name = "List", .kind = Kind::ListBox});
        add({.name = "Drive", .kind = Kind::DriveList});
        add({.name = "Text", .kind = Kind::TextBox, .max_length = 4});
        add({.name = "Arr", .kind = Kind::Label, .index = 0});
        add({.name = "Arr", .kind = Kind::Label, .index = 2});
        add({.name = "Close", .kind = Kind::CommandButton});
        a.on_click = [this] { ++clicks_a; };
        b.on_click = [this] { ++clicks_b; };
        control("Close").on_click = [this] { unload(); };
    }
    void on_load() override {
        ++loads;
        if (during_load)
            during_load(*this);
    }
};

// Headless, with the control changes told to a test that asks.
struct WatchingObserver : HeadlessObserver {
    void control_changed(Control& control, Prop prop) override {
        if (on_control)
            on_control(control, prop);
    }
    std::function<void(Control&, Prop)> on_control;
};

struct Fixture : ::testing::Test {
    WatchingObserver observer;
    HeadlessToolkit toolkit;
    Program program{observer, toolkit, [] { return Extent{14400, 10800}; }};
    Sample& form = program.add<Sample>();
};

} // namespace

TEST_F(Fixture, TouchingAControlLoadsOnceHiddenEvenFromItsOwnLoad) {
    form.during_load = [this](Sample& f) {
        program.form("frmSample").control("OptA");
        f.control("OptB");
    };
    EXPECT_FALSE(form.loaded());
    program.form("frmSample").control("Check");
    EXPECT_TRUE(form.loaded());
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(form.loads, 1);
    form.show();
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.loads, 1);
}

TEST_F(Fixture, LookupAndMemberCount) {
    EXPECT_EQ(form.count("Arr"), 2);
    EXPECT_EQ(form.count("Check"), 1);
    EXPECT_EQ(form.count("Nope"), 0);
    EXPECT_EQ(form.control("Arr", 2).index(), 2);
    EXPECT_THROW(form.control("Arr", 1), vk::Error);
    EXPECT_THROW(program.form("frmNone"), vk::Error);
    // Layout order is the order of the design.
    EXPECT_EQ(form.controls()[1]->name(), "OptA");
    EXPECT_EQ(form.controls()[1]->container()->name(), "Frame1");
}

TEST_F(Fixture, OptionButtonsClickOnlyWhenBecomingSelectedAndGroupByContainer) {
    auto& a = form.control("OptA");
    auto& b = form.control("OptB");
    auto& c = form.control("OptC");
    a.set_value(-1);
    a.set_value(2); // already selected: no second click
    EXPECT_EQ(form.clicks_a, 1);
    c.set_value(1);
    EXPECT_EQ(a.value(), -1); // other container, other group
    EXPECT_EQ(c.value(), -1);
    b.set_value(-1);
    EXPECT_EQ(a.value(), 0);
    EXPECT_EQ(form.clicks_b, 1);
    b.set_value(0);
    EXPECT_EQ(b.value(), 0);
    EXPECT_EQ(form.clicks_b, 1); // clearing raises nothing
    EXPECT_THROW(a.set_value(std::nan("")), vk::Error);
}

TEST_F(Fixture, CheckBoxRefusesValuesOutsideItsRange) {
    auto& check = form.control("Check");
    check.set_value(2);
    EXPECT_EQ(check.value(), 2);
    EXPECT_THROW(check.set_value(3), vk::Error);
    EXPECT_THROW(check.set_value(-1), vk::Error);
    EXPECT_EQ(check.value(), 2);
}

TEST_F(Fixture, ProgressBarTakesHowFarAndTellsOnlyChanges) {
    auto& bar = form.control("Progress");
    int told = 0;
    observer.on_control = [&](Control& c, Prop prop) { told += &c == &bar && prop == Prop::Value; };
    EXPECT_EQ(bar.value(), 0);
    bar.set_value(42.7);
    EXPECT_EQ(bar.value(), 42);
    bar.set_value(42);
    bar.set_value(100);
    EXPECT_EQ(told, 2);
    EXPECT_THROW(bar.set_value(101), vk::Error);
    EXPECT_THROW(bar.set_value(-1), vk::Error);
    EXPECT_EQ(bar.value(), 100);
}

TEST_F(Fixture, ListPositionsAndDrives) {
    auto& list = form.control("List");
    EXPECT_THROW(list.set_list_index(0), vk::Error); // empty list
    list.set_items({"a", "b"}, 0);
    list.set_list_index(1);
    list.set_list_index(-1);
    EXPECT_THROW(list.set_list_index(2), vk::Error);
    EXPECT_THROW(list.set_list_index(-2), vk::Error);

    auto& drive = form.control("Drive");
    drive.set_drive_entries({{'c', ""}, {'D', "DATA"}, {'e', "STICK"}}, 0);
    EXPECT_EQ(drive.items()[1], "d: [DATA]");
    EXPECT_EQ(drive.drive(), "c:");
    drive.set_drive("E:\\");
    EXPECT_EQ(drive.list_index(), 2);
    EXPECT_EQ(drive.drive(), "e:");
    drive.set_list_index(1);
    EXPECT_EQ(drive.drive(), "d:");
    EXPECT_THROW(drive.set_drive("q:"), vk::Error);
    EXPECT_EQ(drive.drive(), "d:");
}

// A label is read when the list first shows it, once: the selected drive's, then another's as it is selected or
// the list opens.
TEST_F(Fixture, DriveLabelsAreReadWhenShown) {
    auto& drive = form.control("Drive");
    std::string read;
    const std::map<char, std::string> labels{{'c', "SYS"}, {'d', ""}, {'e', "STICK"}, {'f', "F"}};
    drive.set_drive_entries({'C', 'd', 'e', 'f'}, 2, [&](char letter) {
        read += letter;
        return labels.at(letter);
    });
    EXPECT_EQ(read, "e");
    EXPECT_EQ(drive.items(), (std::vector<std::string>{"c:", "d:", "e: [STICK]", "f:"}));
    int lists = 0;
    observer.on_control = [&](Control& control, Prop prop) { lists += &control == &drive && prop == Prop::List; };
    drive.set_list_index(0);
    EXPECT_EQ(read, "ec");
    EXPECT_EQ(drive.items()[0], "c: [SYS]");
    EXPECT_EQ(lists, 1);
    drive.set_drive("E:\\");
    drive.drop_down();
    EXPECT_EQ(read, "ecdf");
    EXPECT_EQ(drive.items(), (std::vector<std::string>{"c: [SYS]", "d:", "e: [STICK]", "f: [F]"}));
    EXPECT_EQ(lists, 2);
    drive.drop_down();
    drive.set_list_index(1);
    EXPECT_EQ(read, "ecdf") << "each label once";
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(drive.drive(), "d:");
}

TEST_F(Fixture, TypingIsCutToMaxLengthInCharactersAndRaisesChange) {
    auto& text = form.control("Text");
    int changes = 0;
    text.on_change = [&] { ++changes; };
    text.type_text("\xC3\x84"
                   "BCDEF");
    EXPECT_EQ(text.text(), "\xC3\x84"
                           "BCD");
    EXPECT_EQ(changes, 1);
    text.set_text("\xC3\x84"
                  "BCD"); // unchanged: no event
    EXPECT_EQ(changes, 1);
}

TEST_F(Fixture, UnloadFromOwnHandlerRebuildsDesignAndKeepsModuleState) {
    form.control("Check").set_value(1);
    form.module_state = 7;
    form.show();
    form.control("Close").click(); // the handler unloads its own form
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(form.control("Check").value(), 0); // loaded anew from the design
    EXPECT_EQ(form.loads, 2);
    EXPECT_EQ(form.module_state, 7);
}

TEST_F(Fixture, EndDiscardsFormsAndNothingLoadsAfterwards) {
    form.show();
    program.end();
    EXPECT_TRUE(observer.ended);
    EXPECT_FALSE(form.loaded());
    form.load();
    EXPECT_FALSE(form.loaded());
}

TEST_F(Fixture, CentresByOuterSize) {
    form.load();
    form.centre();
    const Extent outer = toolkit.outer_size(form);
    EXPECT_DOUBLE_EQ(form.left(), 14400 / 2.0 - outer.width / 2);
    EXPECT_DOUBLE_EQ(form.top(), 10800 / 2.0 - outer.height / 2);
}
