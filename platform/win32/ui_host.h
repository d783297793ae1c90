// What a control window needs of the form that hosts it, and no more: the form's window knows its controls, a
// control knows only this.
#pragma once
#include "forms/control.h"
#include <functional>
#include <string>
#include <windows.h>

namespace vk::platform::win32::ui {

class ControlHost {
  public:
    // The form's DPI, and the fonts and brushes made for it; they live as long as the controls use them.
    virtual UINT dpi() const = 0;
    virtual HFONT font(const forms::Font& font) = 0;
    virtual HBRUSH brush(forms::Color color) = 0;
    // Sets or, with an empty text, removes the tooltip of a control's window.
    virtual void set_tip(HWND tool, const std::string& text) = 0;
    // The pointer moved over a control's window (WM_MOUSEMOVE's wp and lp): the tooltips wait for the first move.
    virtual void pointer_over(HWND window, WPARAM wp, LPARAM lp) = 0;
    // Runs a model call made from a window procedure; an exception waits for the message loop.
    virtual void call(const std::function<void()>& event) noexcept = 0;
    // True while the form itself moves the focus: radio buttons then report no click.
    virtual bool moving_focus() const = 0;

  protected:
    ~ControlHost() = default;
};

} // namespace vk::platform::win32::ui
