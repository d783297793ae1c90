// One control of a form: name, array index, kind, place in twips, and the properties of its kind.
#pragma once
#include "core/drive.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk::forms {

class Control;
class Form;

enum class Kind {
    Label,
    CommandButton,
    TextBox,
    OptionButton,
    CheckBox,
    Frame,
    Image,
    PictureBox,
    DriveList,
    ListBox,
    ComboBox,
    ProgressBar,
    MenuItem,
};

struct Font {
    std::string name = "Arial";
    double size = 9.75; // points
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

// 0x00BBGGRR, or 0x800000nn for system colour nn.
using Color = std::uint32_t;
constexpr Color system_color(int index) {
    return 0x80000000u | static_cast<Color>(index);
}
constexpr Color kButtonFace = system_color(15);
constexpr Color kButtonText = system_color(18);
constexpr Color kWindow = system_color(5);
constexpr Color kWindowText = system_color(8);

enum class Prop {
    Geometry,
    Visible,
    Enabled,
    Text,
    Value,
    List,
    ListIndex,
    Font,
    Colors,
    ToolTip,
    MousePointer,
    Picture,
    Focus,
};

constexpr int kPointerDefault = 0;
constexpr int kPointerCustom = 99;

// A width and a height in twips: of a text as drawn, or of a window.
struct Extent {
    double width = 0;
    double height = 0;
};

// What a control needs of the form that holds it, and no more: the form knows its program and the front end, a
// control knows only this.
class ControlHost {
  public:
    // The form, by which a front end finds a control's window.
    virtual Form& form() = 0;
    // The form's font, for a control without one of its own.
    virtual const Font& font() const = 0;
    // The size of a text in a font as the front end draws it.
    virtual Extent measure(const Font& font, std::string_view text) = 0;
    // The form's controls in layout order (an option button's group is among them).
    virtual const std::vector<std::unique_ptr<Control>>& controls() = 0;
    // A property changed, for the front end to mirror.
    virtual void changed(Control& control, Prop prop) = 0;
    // The program gave the control the focus.
    virtual void focused(Control& control) = 0;

  protected:
    ~ControlHost() = default;
};

// The design of a control, as a form builds it; everything here may change later through the setters.
struct ControlDesign {
    std::string name{};
    Kind kind = Kind::Label;
    std::optional<int> index{};
    std::string container{}; // name of the containing control (frame, picture box, parent menu); empty: the form
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    std::string text{}; // caption, or the text of a text box; "-" makes a menu separator
    bool visible = true;
    bool enabled = true;
    std::optional<Font> font{}; // unset: the form's
    std::optional<Color> fore_color{};
    std::optional<Color> back_color{};
    bool transparent = false; // label background
    bool border = false;      // frame border and caption, picture box sunken border
    bool auto_size = false;   // label that sizes itself to its text
    bool word_wrap = false;
    int max_length = 0;     // text box, 0 = no limit
    std::string picture{};  // resource name of an image
    std::string shortcut{}; // menu item accelerator, "Ctrl+S"
    bool checked = false;   // menu item: shows a check mark
    std::string tool_tip{};
    int tab_index = -1; // focus order; -1: takes no focus
};

class Control {
  public:
    Control(ControlHost& host, ControlDesign design);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return host_.form(); }
    const std::string& name() const { return state_.name; }
    std::optional<int> index() const { return state_.index; }
    Kind kind() const { return state_.kind; }
    Control* container() const { return container_; }
    // The design as the setters have changed it since the form was built.
    const ControlDesign& state() const { return state_; }

    double left() const { return state_.left; }
    double top() const { return state_.top; }
    double width() const { return state_.width; }
    double height() const { return state_.height; }
    void move(double left, double top, double width, double height);

    bool visible() const { return state_.visible; }
    void set_visible(bool visible);
    bool enabled() const { return state_.enabled; }
    void set_enabled(bool enabled);

    // Caption, or the text of a text box. A text box's change runs on_change.
    const std::string& text() const { return state_.text; }
    void set_text(std::string text);
    int max_length() const { return state_.max_length; }

    // Option button: -1 selected, 0 not; any non-zero selects, and becoming selected clears the other
    // option buttons of the same container and runs on_click. Check box: 0, 1 or 2, else vk::Error. Progress
    // bar: how far, 0 to 100, else vk::Error; setting it runs nothing.
    int value() const { return value_; }
    void set_value(double value);

    // List kinds. Setting a position outside -1 .. count-1, or any position in an empty list, is vk::Error.
    const std::vector<std::string>& items() const { return items_; }
    void set_items(std::vector<std::string> items, int selected);
    int list_index() const { return list_index_; }
    int list_count() const { return static_cast<int>(items_.size()); }
    void set_list_index(int index);

    // Drive list: the selected drive, none when nothing is selected; selecting a drive not in the list is
    // vk::Error.
    std::optional<Drive> drive() const;
    void set_drive(const Drive& drive);
    // Fills a drive list: (drive, volume label) in the system's order; selects `selected`.
    void set_drive_entries(const std::vector<std::pair<Drive, std::string>>& drives, int selected);
    // The same with each label read by `label_of` when the list first shows it: the selected drive's at once,
    // another's when it is selected or the list opens. Reading a label may wait seconds for a drive.
    void set_drive_entries(std::vector<Drive> drives, int selected, std::function<std::string(const Drive&)> label_of);

    Font font() const; // the effective font
    void set_font(Font font);
    std::optional<Color> fore_color() const { return state_.fore_color; }
    std::optional<Color> back_color() const { return state_.back_color; }
    void set_fore_color(Color color);

    const std::string& tool_tip() const { return state_.tool_tip; }
    void set_tool_tip(std::string tip);
    int mouse_pointer() const { return mouse_pointer_; }
    void set_mouse_pointer(int pointer);
    // Moves the keyboard focus here, as soon as the form's window is active.
    void set_focus();
    // Whether the kind takes the keyboard focus and the design gave it a place in the tab order.
    bool takes_focus() const;
    // Option buttons of one container are one group: one of them selected, one stop of the tab order.
    bool grouped_with(const Control& other) const;
    // Visible, and so are its containers.
    bool shown() const;

    bool is_separator() const { return state_.kind == Kind::MenuItem && state_.text == "-"; }
    // Menu item: the check mark in front of it. A click does not change it; its handler does.
    bool checked() const { return state_.checked; }
    void set_checked(bool checked);

    // Input from the user, as a front end or a test feeds it.
    void click();                        // press a button or menu item, select an option, toggle a check box
    void type_text(std::string text);    // the text box's whole new text, cut to its max length
    void mouse_move(double x, double y); // twips from the control's top-left corner
    void drop_down();                    // a list opens
    // An arrow key at this control, Up or Left with `back`: an option button takes the focus to the next option
    // of its group in tab order, wrapping, and selects it, as in Windows' dialogs. False when the key is not
    // the control's.
    bool arrow(bool back);

    std::function<void()> on_click;
    std::function<void()> on_change;
    std::function<void(double x, double y)> on_mouse_move;

  private:
    void changed(Prop prop);
    void fit_to_text();
    // Reads the labels not read yet of the drives from `first` to before `last`; true when one was read.
    bool read_labels(int first, int last);
    std::vector<std::string> drive_items() const;
    friend class Form;

    ControlHost& host_;
    ControlDesign state_;
    Control* container_ = nullptr;
    int value_ = 0;
    std::vector<std::string> items_;
    std::vector<Drive> drives_;
    std::vector<std::optional<std::string>> drive_labels_; // none: not read yet
    std::function<std::string(const Drive&)> label_of_;
    int list_index_ = -1;
    int mouse_pointer_ = kPointerDefault;
};

} // namespace vk::forms
