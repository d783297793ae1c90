// Control properties and their effects: option groups, list positions, drive selection, change events.
#include "forms/control.h"
#include "core/error.h"
#include "core/utf8.h"
#include <algorithm>
#include <cmath>

namespace vk::forms {

Control::Control(ControlHost& host, ControlDesign design) : host_(host), state_(std::move(design)) {}

void Control::changed(Prop prop) {
    if ((prop == Prop::Text || prop == Prop::Font) && state_.auto_size && state_.kind == Kind::Label)
        fit_to_text();
    host_.changed(*this, prop);
}

void Control::fit_to_text() {
    const Extent size = host_.measure(font(), state_.text);
    if (size.width == state_.width && size.height == state_.height)
        return;
    state_.width = size.width;
    state_.height = size.height;
    host_.changed(*this, Prop::Geometry);
}

void Control::move(double left, double top, double width, double height) {
    state_.left = left;
    state_.top = top;
    state_.width = width;
    state_.height = height;
    changed(Prop::Geometry);
}

void Control::set_visible(bool visible) {
    if (state_.visible == visible)
        return;
    state_.visible = visible;
    changed(Prop::Visible);
}

void Control::set_enabled(bool enabled) {
    if (state_.enabled == enabled)
        return;
    state_.enabled = enabled;
    changed(Prop::Enabled);
}

void Control::set_checked(bool checked) {
    if (state_.checked == checked)
        return;
    state_.checked = checked;
    changed(Prop::Value);
}

void Control::set_text(std::string text) {
    if (state_.text == text)
        return;
    state_.text = std::move(text);
    changed(Prop::Text);
    if (state_.kind == Kind::TextBox && on_change)
        on_change();
}

void Control::type_text(std::string text) {
    if (state_.max_length > 0) // cut by characters, not bytes
        text.resize(utf8::first(text, static_cast<std::size_t>(state_.max_length)).size());
    set_text(std::move(text));
}

void Control::set_value(double value) {
    if (std::isnan(value))
        throw Error("invalid property value");
    if (state_.kind == Kind::OptionButton) {
        const bool select = value != 0;
        if (!select) {
            if (value_ != 0) {
                value_ = 0;
                changed(Prop::Value);
            }
            return;
        }
        if (value_ != 0)
            return;
        for (const auto& other : host_.controls())
            if (other.get() != this && grouped_with(*other) && other->value_ != 0) {
                other->value_ = 0;
                other->changed(Prop::Value);
            }
        value_ = -1;
        changed(Prop::Value);
        if (on_click)
            on_click();
        return;
    }
    if (state_.kind == Kind::CheckBox) {
        if (value != 0 && value != 1 && value != 2)
            throw Error("invalid property value");
        const int v = static_cast<int>(value);
        if (v == value_)
            return;
        value_ = v;
        changed(Prop::Value);
        if (on_click)
            on_click();
        return;
    }
    if (state_.kind == Kind::ProgressBar) {
        if (value < 0 || value > 100)
            throw Error("invalid property value");
        const int v = static_cast<int>(value);
        if (v != value_) {
            value_ = v;
            changed(Prop::Value);
        }
        return;
    }
    throw Error("control has no value");
}

void Control::set_items(std::vector<std::string> items, int selected) {
    items_ = std::move(items);
    list_index_ = selected < static_cast<int>(items_.size()) ? selected : -1;
    changed(Prop::List);
}

void Control::set_drive_entries(const std::vector<std::pair<Drive, std::string>>& drives, int selected) {
    drives_.clear();
    drive_labels_.clear();
    label_of_ = nullptr;
    for (const auto& [drive, label] : drives) {
        drives_.push_back(drive);
        drive_labels_.emplace_back(label);
    }
    set_items(drive_items(), selected);
}

void Control::set_drive_entries(std::vector<Drive> drives, int selected,
                                std::function<std::string(const Drive&)> label_of) {
    drives_ = std::move(drives);
    drive_labels_.assign(drives_.size(), std::nullopt);
    label_of_ = std::move(label_of);
    read_labels(selected, selected + 1);
    set_items(drive_items(), selected);
}

bool Control::read_labels(int first, int last) {
    bool read = false;
    for (int i = std::max(first, 0); label_of_ && i < last && i < static_cast<int>(drive_labels_.size()); ++i) {
        auto& label = drive_labels_[static_cast<std::size_t>(i)];
        if (!label) {
            label = label_of_(drives_[static_cast<std::size_t>(i)]);
            read = true;
        }
    }
    return read;
}

std::vector<std::string> Control::drive_items() const {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        std::string item = drives_[i].path();
        if (drive_labels_[i] && !drive_labels_[i]->empty())
            item += " [" + *drive_labels_[i] + "]";
        items.push_back(std::move(item));
    }
    return items;
}

void Control::drop_down() {
    if (read_labels(0, static_cast<int>(drive_labels_.size()))) {
        items_ = drive_items();
        changed(Prop::List);
    }
}

void Control::set_list_index(int index) {
    if (items_.empty() || index < -1 || index >= list_count())
        throw Error("invalid property value");
    if (index == list_index_)
        return;
    list_index_ = index;
    changed(Prop::ListIndex);
    if (read_labels(index, index + 1)) {
        items_ = drive_items();
        changed(Prop::List);
    }
    if (on_change)
        on_change();
}

std::optional<Drive> Control::drive() const {
    if (list_index_ < 0 || list_index_ >= static_cast<int>(drives_.size()))
        return std::nullopt;
    return drives_[static_cast<std::size_t>(list_index_)];
}

void Control::set_drive(const Drive& drive) {
    const auto found = std::find(drives_.begin(), drives_.end(), drive);
    if (found == drives_.end())
        throw Error("device unavailable");
    set_list_index(static_cast<int>(found - drives_.begin()));
}

Font Control::font() const {
    return state_.font ? *state_.font : host_.font();
}

void Control::set_font(Font font) {
    state_.font = std::move(font);
    changed(Prop::Font);
}

void Control::set_fore_color(Color color) {
    if (state_.fore_color == color)
        return;
    state_.fore_color = color;
    changed(Prop::Colors);
}

void Control::set_tool_tip(std::string tip) {
    if (state_.tool_tip == tip)
        return;
    state_.tool_tip = std::move(tip);
    changed(Prop::ToolTip);
}

void Control::set_mouse_pointer(int pointer) {
    if (mouse_pointer_ == pointer)
        return;
    mouse_pointer_ = pointer;
    changed(Prop::MousePointer);
}

void Control::set_focus() {
    host_.focused(*this);
    changed(Prop::Focus);
}

bool Control::takes_focus() const {
    switch (state_.kind) {
    case Kind::Label:
    case Kind::Image:
    case Kind::Frame:
    case Kind::PictureBox:
    case Kind::ProgressBar:
    case Kind::MenuItem:
        return false;
    default:
        return state_.tab_index >= 0;
    }
}

bool Control::grouped_with(const Control& other) const {
    return state_.kind == Kind::OptionButton && other.state_.kind == Kind::OptionButton &&
           container_ == other.container_;
}

bool Control::shown() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->state_.visible)
            return false;
    return true;
}

bool Control::arrow(bool back) {
    if (state_.kind != Kind::OptionButton)
        return false;
    std::vector<Control*> group;
    for (const auto& other : host_.controls())
        if (other.get() == this || (grouped_with(*other) && other->takes_focus() && other->shown() && other->enabled()))
            group.push_back(other.get());
    std::stable_sort(group.begin(), group.end(),
                     [](const Control* a, const Control* b) { return a->state_.tab_index < b->state_.tab_index; });
    const auto here = static_cast<std::size_t>(std::find(group.begin(), group.end(), this) - group.begin());
    Control& next = *group[(here + (back ? group.size() - 1 : 1)) % group.size()];
    next.set_focus();
    next.set_value(-1); // runs its on_click when it becomes selected
    return true;
}

void Control::click() {
    if (!state_.enabled)
        return;
    switch (state_.kind) {
    case Kind::OptionButton:
        if (value_ == 0)
            set_value(-1); // runs on_click
        else if (on_click)
            on_click();
        return;
    case Kind::CheckBox:
        set_value(value_ == 1 ? 0 : 1);
        return;
    default:
        if (on_click)
            on_click();
    }
}

void Control::mouse_move(double x, double y) {
    if (on_mouse_move)
        on_mouse_move(x, y);
}

} // namespace vk::forms
