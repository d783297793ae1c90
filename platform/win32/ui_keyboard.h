// The keyboard of a form's window: the model's tab order, the arrows in a group of option buttons and Enter on a
// command button, fed from the message loop; and the styles that show the stops to the dialog manager and to
// screen readers.
#pragma once
#include "forms/form.h"
#include "platform/win32/ui_controls.h"
#include "platform/win32/ui_host.h"
#include <memory>
#include <vector>
#include <windows.h>

namespace vk::platform::win32::ui {

class Keyboard {
  public:
    // `windows` are the form's control windows, a slot per control in layout order (empty where a control has
    // none); `host` runs the model calls the keys make.
    Keyboard(forms::Form& form, const std::vector<std::unique_ptr<ControlWindow>>& windows, ControlHost& host)
        : form_(form), windows_(windows), host_(host) {}

    // The model's stops that have a window the user can reach, in tab order.
    std::vector<ControlWindow*> stops() const;
    // Gives `target` the focus; while it moves, option buttons report no click.
    void focus(HWND target);
    bool moving_focus() const { return moving_focus_; }
    // WS_TABSTOP on the stops of the tab order (the selected option of a group) and WS_GROUP where a group of
    // option buttons starts and ends, as the dialog manager and screen readers read them.
    void mark_groups() const;
    // Tab, the arrows, Enter and the dialog keys of a message for the form's window `form_window`; true when taken.
    bool translate(HWND form_window, MSG& msg);

  private:
    bool tab(bool backwards);

    forms::Form& form_;
    const std::vector<std::unique_ptr<ControlWindow>>& windows_;
    ControlHost& host_;
    bool moving_focus_ = false;
};

} // namespace vk::platform::win32::ui
