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

// Option buttons in tab order unlike their layout order, one of them disabled, beside other stops.
class Grouped : public Form {
  public:
    explicit Grouped(Program& p) : Form(p, "frmGrouped") {}
    std::vector<std::string> clicked;

  protected:
    void build() override {
        add({.name = "Go", .kind = Kind::CommandButton, .tab_index = 0});
        add({.name = "Opt", .kind = Kind::OptionButton, .index = 2, .tab_index = 3});
        add({.name = "Opt", .kind = Kind::OptionButton, .index = 0, .tab_index = 1});
        add({.name = "Opt", .kind = Kind::OptionButton, .index = 1, .tab_index = 2});
        add({.name = "Opt", .kind = Kind::OptionButton, .index = 3, .enabled = false, .tab_index = 4});
        add({.name = "Note", .kind = Kind::Label, .tab_index = 5}); // a label takes no focus
        add({.name = "Check", .kind = Kind::CheckBox, .tab_index = 6});
        add({.name = "Frame1", .kind = Kind::Frame});
        add({.name = "Inner", .kind = Kind::OptionButton, .container = "Frame1", .tab_index = 7});
        for (const auto& c : controls())
            if (c->kind() == Kind::OptionButton)
                c->on_click = [this, &c = *c] { clicked.push_back(c.name() + std::to_string(c.index().value_or(9))); };
    }
};

std::vector<std::string> names(const std::vector<Control*>& controls) {
    std::vector<std::string> out;
    for (const Control* c : controls)
        out.push_back(c->name() + (c->index() ? std::to_string(*c->index()) : ""));
    return out;
}

TEST_F(Fixture, AGroupOfOptionsIsOneTabStopAtItsSelectedOption) {
    auto& f = program.add<Grouped>();
    using Names = std::vector<std::string>;
    // None selected: the group's first in tab order.
    EXPECT_EQ(names(f.tab_stops()), (Names{"Go", "Opt0", "Check", "Inner"}));
    f.control("Opt", 2).set_value(-1);
    EXPECT_EQ(names(f.tab_stops()), (Names{"Go", "Opt2", "Check", "Inner"}));
    f.control("Go").set_enabled(false);
    f.control("Frame1").set_visible(false); // hides what it holds
    EXPECT_EQ(names(f.tab_stops()), (Names{"Opt2", "Check"}));
    // Shown, the form gives the focus to its first stop: here the selected option.
    EXPECT_EQ(f.focused(), nullptr);
    f.show();
    EXPECT_EQ(f.focused(), &f.control("Opt", 2));
    // A focus the program gave stays when the form is hidden and shown again.
    f.control("Check").set_focus();
    f.hide();
    f.show();
    EXPECT_EQ(f.focused(), &f.control("Check"));
}

TEST_F(Fixture, ArrowsMoveThroughTheGroupInTabOrderSelectingAndWrapping) {
    auto& f = program.add<Grouped>();
    f.show();
    auto& start = f.control("Opt", 0);
    start.set_value(-1);
    f.clicked.clear();
    struct Step {
        bool back;
        int focused; // index of the option that has the focus and is selected after the key
    };
    // Down or Right: 0, 1, 2, past the disabled 3 back to 0; Up or Left: from 0 to 2, then 1.
    const Step steps[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}};
    Control* at = &start;
    for (const Step& step : steps) {
        ASSERT_TRUE(at->arrow(step.back));
        at = &f.control("Opt", step.focused);
        EXPECT_EQ(f.focused(), at) << step.focused;
        EXPECT_EQ(at->value(), -1) << step.focused;
        int selected = 0;
        for (int i = 0; i < 4; ++i)
            selected += f.control("Opt", i).value() != 0;
        EXPECT_EQ(selected, 1);
    }
    EXPECT_EQ(f.clicked, (std::vector<std::string>{"Opt1", "Opt2", "Opt0", "Opt2", "Opt1"}));
    // The only option of its group selects itself; a key at another kind is not the control's.
    EXPECT_TRUE(f.control("Inner").arrow(false));
    EXPECT_EQ(f.control("Inner").value(), -1);
    EXPECT_EQ(f.control("Opt", 1).value(), -1) << "another container, another group";
    EXPECT_FALSE(f.control("Go").arrow(false));
    EXPECT_FALSE(f.control("Check").arrow(true));
    EXPECT_EQ(f.control("Check").value(), 0);
}

TEST_F(Fixture, GetGivesAFormAsTheClassItWasAddedAsLoadedAndRefusesAnother) {
    auto& grouped = program.add<Grouped>();
    EXPECT_EQ(&program.get<Sample>("frmSample"), &form);
    EXPECT_TRUE(form.loaded());
    EXPECT_EQ(&program.get<Grouped>("frmGrouped"), &grouped);
    EXPECT_THROW(program.get<Grouped>("frmSample"), vk::Error);
    EXPECT_THROW(program.get<Sample>("frmNone"), vk::Error);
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
    const auto d = [](const char* path) { return *vk::Drive::of(path); };
    drive.set_drive_entries({{d("c:"), ""}, {d("D:"), "DATA"}, {d("e:"), "STICK"}}, 0);
    EXPECT_EQ(drive.items()[1], "d: [DATA]");
    EXPECT_EQ(drive.drive(), d("c:"));
    drive.set_drive(d("E:\\"));
    EXPECT_EQ(drive.list_index(), 2);
    EXPECT_EQ(drive.drive(), d("e:"));
    drive.set_list_index(1);
    EXPECT_EQ(drive.drive(), d("d:"));
    EXPECT_THROW(drive.set_drive(d("q:")), vk::Error);
    EXPECT_EQ(drive.drive(), d("d:"));
    drive.set_list_index(-1);
    EXPECT_EQ(drive.drive(), std::nullopt) << "nothing selected";
}

// A label is read when the list first shows it, once: the selected drive's, then another's as it is selected or
// the list opens.
TEST_F(Fixture, DriveLabelsAreReadWhenShown) {
    auto& drive = form.control("Drive");
    std::string read;
    const std::map<std::string, std::string> labels{{"c:", "SYS"}, {"d:", ""}, {"e:", "STICK"}, {"f:", "F"}};
    std::vector<vk::Drive> drives;
    for (const char* path : {"C:", "d:", "e:", "f:"})
        drives.push_back(*vk::Drive::of(path));
    drive.set_drive_entries(drives, 2, [&](const vk::Drive& each) {
        read += each.path();
        return labels.at(each.path());
    });
    EXPECT_EQ(read, "e:");
    EXPECT_EQ(drive.items(), (std::vector<std::string>{"c:", "d:", "e: [STICK]", "f:"}));
    int lists = 0;
    observer.on_control = [&](Control& control, Prop prop) { lists += &control == &drive && prop == Prop::List; };
    drive.set_list_index(0);
    EXPECT_EQ(read, "e:c:");
    EXPECT_EQ(drive.items()[0], "c: [SYS]");
    EXPECT_EQ(lists, 1);
    drive.set_drive(*vk::Drive::of("E:\\"));
    drive.drop_down();
    EXPECT_EQ(read, "e:c:d:f:");
    EXPECT_EQ(drive.items(), (std::vector<std::string>{"c: [SYS]", "d:", "e: [STICK]", "f: [F]"}));
    EXPECT_EQ(lists, 2);
    drive.drop_down();
    drive.set_list_index(1);
    EXPECT_EQ(read, "e:c:d:f:") << "each label once";
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(drive.drive(), vk::Drive::of("d:"));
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
