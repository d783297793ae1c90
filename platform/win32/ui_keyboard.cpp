// Our own tab order and keys: the dialog manager's would follow the z-order, which here is the layout's.
#include "platform/win32/ui_keyboard.h"
#include <algorithm>

namespace vk::platform::win32::ui {

std::vector<ControlWindow*> Keyboard::stops() const {
    std::vector<ControlWindow*> stops;
    for (forms::Control* control : form_.tab_stops())
        if (ControlWindow* window = window_among(windows_, *control);
            window && IsWindowVisible(window->hwnd()) && IsWindowEnabled(window->hwnd()))
            stops.push_back(window);
    return stops;
}

void Keyboard::focus(HWND target) {
    moving_focus_ = true;
    SetFocus(target);
    moving_focus_ = false;
}

void Keyboard::mark_groups() const {
    const auto stops = form_.tab_stops();
    const forms::Control* before = nullptr; // the sibling before, in layout order
    HWND parent = nullptr;
    for (const auto& window : windows_) {
        if (!window || !window->hwnd())
            continue;
        const forms::Control& control = window->control();
        if (GetParent(window->hwnd()) != parent) {
            parent = GetParent(window->hwnd());
            before = nullptr;
        }
        const bool option = control.kind() == forms::Kind::OptionButton;
        const bool stop =
            option ? std::find(stops.begin(), stops.end(), &control) != stops.end() : window->takes_focus();
        const bool starts =
            option ? !before || !control.grouped_with(*before) : before && before->kind() == forms::Kind::OptionButton;
        LONG_PTR style = GetWindowLongPtrA(window->hwnd(), GWL_STYLE);
        style = stop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
        style = starts ? style | WS_GROUP : style & ~static_cast<LONG_PTR>(WS_GROUP);
        SetWindowLongPtrA(window->hwnd(), GWL_STYLE, style);
        before = &control;
    }
}

bool Keyboard::tab(bool backwards) {
    const auto stops = this->stops();
    if (stops.empty())
        return false;
    HWND focused = GetFocus();
    const ControlWindow* here = window_among(windows_, focused);
    // An option that is not its group's stop (focused by the program) counts as its group.
    const auto at = std::find_if(stops.begin(), stops.end(), [focused, here](const ControlWindow* window) {
        return window->hwnd() == focused || IsChild(window->hwnd(), focused) ||
               (here && here->control().grouped_with(window->control()));
    });
    const std::size_t count = stops.size();
    std::size_t next = backwards ? count - 1 : 0;
    if (at != stops.end()) {
        const auto here = static_cast<std::size_t>(at - stops.begin());
        next = backwards ? (here + count - 1) % count : (here + 1) % count;
    }
    HWND target = stops[next]->hwnd();
    focus(target);
    if (stops[next]->control().kind() == forms::Kind::TextBox)
        SendMessageA(target, EM_SETSEL, 0, -1); // as a dialog selects a text box's text on Tab
    return true;
}

bool Keyboard::translate(HWND form_window, MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0 && tab(GetKeyState(VK_SHIFT) < 0))
        return true;
    // Arrow keys move through a group of option buttons, selecting as they go, as the dialog manager moves through
    // one; it would follow the z-order, and ours is the tab order.
    if (msg.message == WM_KEYDOWN &&
        (msg.wParam == VK_UP || msg.wParam == VK_DOWN || msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT))
        if (const ControlWindow* window = window_among(windows_, GetFocus());
            window && window->control().kind() == forms::Kind::OptionButton) {
            forms::Control& control = window->control();
            const bool back = msg.wParam == VK_UP || msg.wParam == VK_LEFT;
            host_.call([&control, back] { control.arrow(back); });
            return true;
        }
    // Enter presses the command button that has the focus, as Space does; the dialog manager would only press a
    // default button, and this program marks none.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
        if (const ControlWindow* window = window_among(windows_, GetFocus());
            window && window->control().kind() == forms::Kind::CommandButton) {
            SendMessageA(window->hwnd(), BM_CLICK, 0, 0);
            return true;
        }
    return IsDialogMessageA(form_window, &msg) != FALSE;
}

} // namespace vk::platform::win32::ui
