// Menus: the bar is rebuilt when an item shows or hides; texts and enabled states change in place.
#include "platform/win32/ui_menu.h"
#include "core/error.h"
#include "core/number.h"
#include "core/text.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include <string>
#include <string_view>

namespace vk::platform::win32::ui {
namespace {

std::string menu_text(const forms::Control& item) {
    std::string text = item.text();
    if (!item.state().shortcut.empty())
        text += "\t" + item.state().shortcut;
    return to_ansi(text);
}

// F1 .. F24 as 1 .. 24; 0 for any other key.
int function_key(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F')
        return 0;
    const auto number = number::decimal_digits(key.substr(1));
    return number && *number >= 1 && *number <= 24 ? static_cast<int>(*number) : 0;
}

// "Ctrl+S", "Shift+F5", "Del": modifiers joined by "+" before one key.
ACCEL parse_shortcut(const std::string& shortcut, int command) {
    ACCEL accel{};
    accel.fVirt = FVIRTKEY;
    accel.cmd = static_cast<WORD>(command);
    std::string_view rest = shortcut;
    for (std::size_t plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
         plus = rest.find('+')) {
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            accel.fVirt |= FCONTROL;
        else if (modifier == "Shift")
            accel.fVirt |= FSHIFT;
        else if (modifier == "Alt")
            accel.fVirt |= FALT;
        else
            throw Error("unknown shortcut " + shortcut);
        rest.remove_prefix(plus + 1);
    }
    if (rest.size() == 1 && (text::ascii_letter(rest[0]) || (rest[0] >= '0' && rest[0] <= '9'))) {
        accel.key = static_cast<WORD>(text::ascii_upper(rest[0]));
    } else if (rest == "Del" || rest == "Delete") {
        accel.key = VK_DELETE;
    } else if (rest == "Ins" || rest == "Insert") {
        accel.key = VK_INSERT;
    } else if (const int f = function_key(rest)) {
        accel.key = static_cast<WORD>(VK_F1 + f - 1);
    } else {
        throw Error("unknown shortcut " + shortcut);
    }
    return accel;
}

} // namespace

MenuBar::MenuBar(std::vector<std::pair<forms::Control*, int>> items) {
    std::vector<ACCEL> table;
    for (const auto& [control, id] : items) {
        items_.push_back({control, id});
        if (!control->state().shortcut.empty())
            table.push_back(parse_shortcut(control->state().shortcut, id));
    }
    if (!table.empty())
        accelerators_ = CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

MenuBar::~MenuBar() {
    if (accelerators_)
        DestroyAcceleratorTable(accelerators_);
}

HMENU MenuBar::make() {
    return items_.empty() ? nullptr : build();
}

forms::Control* MenuBar::item(int id) const {
    for (const Item& item : items_)
        if (item.id == id)
            return item.control;
    return nullptr;
}

bool MenuBar::has_children(const forms::Control& control) const {
    for (const Item& item : items_)
        if (item.control->container() == &control)
            return true;
    return false;
}

HMENU MenuBar::build() {
    HMENU bar = CreateMenu();
    std::vector<std::pair<const forms::Control*, HMENU>> popups;
    const auto popup_of = [&](const forms::Control* control) -> HMENU {
        for (const auto& [owner, popup] : popups)
            if (owner == control)
                return popup;
        return nullptr;
    };
    for (Item& item : items_) {
        const forms::Control& control = *item.control;
        HMENU parent = control.container() ? popup_of(control.container()) : bar;
        item.parent = nullptr;
        item.separator = control.is_separator();
        if (!parent || !control.visible())
            continue;
        const UINT state = control.enabled() ? MF_ENABLED : MF_GRAYED;
        if (item.separator) {
            AppendMenuA(parent, MF_SEPARATOR, 0, nullptr);
        } else if (has_children(control)) {
            HMENU popup = CreatePopupMenu();
            popups.emplace_back(&control, popup);
            AppendMenuA(parent, MF_STRING | MF_POPUP | state, reinterpret_cast<UINT_PTR>(popup),
                        menu_text(control).c_str());
        } else {
            AppendMenuA(parent, MF_STRING | state | (control.checked() ? MF_CHECKED : MF_UNCHECKED),
                        static_cast<UINT_PTR>(item.id), menu_text(control).c_str());
        }
        item.parent = parent;
        item.position = static_cast<UINT>(GetMenuItemCount(parent) - 1);
    }
    return bar;
}

void MenuBar::rebuild() {
    const MenuHandle old(GetMenu(window_));
    SetMenu(window_, build());
    redraw();
}

// Each redraw recomputes the window's frame: a hidden window, whose texts all change at once when the language is
// set, takes one redraw when it is shown rather than one per item.
void MenuBar::redraw() {
    if (IsWindowVisible(window_)) {
        stale_ = false;
        DrawMenuBar(window_);
    } else {
        stale_ = true;
    }
}

void MenuBar::flush() {
    if (stale_ && window_) {
        stale_ = false;
        DrawMenuBar(window_);
    }
}

void MenuBar::update(forms::Control& control, forms::Prop prop) {
    Item* found = nullptr;
    for (Item& item : items_)
        if (item.control == &control)
            found = &item;
    if (!found || !window_)
        return;
    if (prop == forms::Prop::Visible || (prop == forms::Prop::Text && control.is_separator() != found->separator)) {
        rebuild();
        return;
    }
    if (!found->parent || found->separator)
        return; // not in the menu now; the next rebuild reads the model
    if (prop == forms::Prop::Text) {
        std::string text = menu_text(control);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = text.data();
        SetMenuItemInfoA(found->parent, found->position, TRUE, &info);
    } else if (prop == forms::Prop::Enabled) {
        EnableMenuItem(found->parent, found->position, MF_BYPOSITION | (control.enabled() ? MF_ENABLED : MF_GRAYED));
    } else if (prop == forms::Prop::Value) {
        CheckMenuItem(found->parent, found->position, MF_BYPOSITION | (control.checked() ? MF_CHECKED : MF_UNCHECKED));
    } else {
        return;
    }
    redraw();
}

} // namespace vk::platform::win32::ui
