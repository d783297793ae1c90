// The native window of one control: a base for what all kinds share, one small class per kind.
#pragma once
#include "forms/control.h"
#include "platform/win32/ui_host.h"
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace vk::platform::win32::ui {

class ControlWindow {
  public:
    ControlWindow(ControlHost& host, forms::Control& control) : host_(host), control_(control) {}
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // Makes the window under `parent` with child id `id`, in the control's current state. Until then the
    // window is null and updates are the form's to hold back.
    void create(HWND parent, int id);
    HWND hwnd() const { return hwnd_; }
    forms::Control& control() const { return control_; }
    // Whether the control is a stop of the form's tab order.
    bool takes_focus() const;

    // Mirrors one property change of the model.
    virtual void update(forms::Prop prop);
    // The form's DPI changed: font, picture and place anew.
    void rescale();
    // A WM_COMMAND notification code this window sent its parent.
    virtual void command(WORD) {}
    // WM_CTLCOLOR*: sets up `dc` and returns the background brush; null leaves it to the system.
    virtual HBRUSH paint_colors(HDC dc);

  protected:
    struct Look {
        const char* window_class;
        DWORD style;
        DWORD ex_style = 0;
    };
    virtual Look look() const = 0;
    virtual bool shows_text() const { return true; }
    // Kind-specific content once the window exists (items, picture, check, limits).
    virtual void fill() {}
    // Messages of this window itself; true when handled, with `result`.
    virtual bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    virtual void place();
    // The control's rectangle in its parent at the form's DPI, as designed.
    RECT designed_rect() const;

    forms::Color surface_color() const; // own back colour, else the container's, in the end the form's
    forms::Color text_color(forms::Color fallback) const;
    HBRUSH opaque(HDC dc, forms::Color back, forms::Color fore);

    ControlHost& host_;
    forms::Control& control_;
    HWND hwnd_ = nullptr;

  private:
    static LRESULT CALLBACK subclass_proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

std::unique_ptr<ControlWindow> make_control_window(ControlHost& host, forms::Control& control);

// Among a form's control windows (a slot per control, empty where a control has none): the one that is `hwnd`, or
// the one of `control`; null when there is none.
ControlWindow* window_among(const std::vector<std::unique_ptr<ControlWindow>>& windows, HWND hwnd);
ControlWindow* window_among(const std::vector<std::unique_ptr<ControlWindow>>& windows, const forms::Control& control);

// The window class of frames and picture boxes, which host their controls as the form does. Its windows are
// made with their ControlHost as the creation parameter.
constexpr const char* kPanelClass = "VkPanel";

} // namespace vk::platform::win32::ui
