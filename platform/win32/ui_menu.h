// A form's menu bar from its menu-item controls, their accelerator table, and the command ids of the items.
#pragma once
#include "forms/control.h"
#include <utility>
#include <vector>
#include <windows.h>

namespace vk::platform::win32::ui {

class MenuBar {
  public:
    // `items`: the form's menu items in layout order, each with its command id.
    explicit MenuBar(std::vector<std::pair<forms::Control*, int>> items);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    bool empty() const { return items_.empty(); }
    // The bar for a window about to be made, null when there are no items; the window destroys it with itself.
    HMENU make();
    // The window made with the bar from make().
    void attach(HWND window) { window_ = window; }
    HACCEL accelerators() const { return accelerators_; }
    forms::Control* item(int id) const;
    void update(forms::Control& control, forms::Prop prop);
    // Lays the bar out again after changes made while the window was hidden; before the window is shown or its
    // client area is measured.
    void flush();

  private:
    struct Item {
        forms::Control* control;
        int id;
        HMENU parent = nullptr; // null while the item is not in the menu (hidden, or its parent is)
        UINT position = 0;
        bool separator = false;
    };
    HMENU build();
    void rebuild();
    bool has_children(const forms::Control& control) const;
    void redraw();

    std::vector<Item> items_;
    HWND window_ = nullptr;
    bool stale_ = false;
    HACCEL accelerators_ = nullptr;
};

} // namespace vk::platform::win32::ui
