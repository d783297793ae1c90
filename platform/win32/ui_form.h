// The native window of one form: its control windows, menu and tooltips, and the procedure that makes events.
#pragma once
#include "forms/form.h"
#include "forms/observer.h"
#include "forms/toolkit.h"
#include "platform/win32/handles.h"
#include "platform/win32/ui_controls.h"
#include "platform/win32/ui_gdi.h"
#include "platform/win32/ui_host.h"
#include "platform/win32/ui_keyboard.h"
#include "platform/win32/ui_menu.h"
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace vk::platform::win32::ui {

// Model calls made from window procedures. An exception must not unwind through the system's frames, so it
// waits here until the message loop rethrows it.
class EventGuard {
  public:
    template <class F> void call(F&& f) noexcept {
        if (pending_)
            return;
        try {
            f();
        } catch (...) {
            pending_ = std::current_exception();
        }
    }
    void rethrow();

  private:
    std::exception_ptr pending_;
};

class FormWindow : public ControlHost {
  public:
    // Registers the window classes of forms and panels; again is harmless.
    static void register_classes();
    // The outer size of a form in twips, by its style; the screen's DPI when the form has no window.
    static forms::Extent outer_size_of(const forms::Form& form);

    // Mirrors the form; its windows wait for create().
    FormWindow(forms::Form& form, EventGuard& events);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Makes the form's window, hidden, with its menu bar. The first show calls it, so a form loaded but never
    // shown costs no windows; the control windows wait for that first show.
    void create();
    bool created() const { return created_; }
    bool has_menu() const { return !menu_->empty(); }
    // Destroys the windows without touching the model, which may be gone already.
    void destroy();
    HWND hwnd() const { return hwnd_; }
    forms::Form& form() const { return form_; }
    // The window of one of the form's controls; null for a menu item, a control not shown yet, or a window that
    // could not be made.
    HWND hwnd_of(const forms::Control& control) const;

    void form_changed(forms::FormProp prop);
    void control_changed(forms::Control& control, forms::Prop prop);
    forms::Extent outer_size() const;
    // The message loop's turn before dispatching: accelerators, the tab order, dialog keys.
    bool pre_translate(MSG& msg);

    // What the control windows ask of their form.
    UINT dpi() const override { return dpi_; }
    HFONT font(const forms::Font& font) override { return gdi_->font(font); }
    HBRUSH brush(forms::Color color) override { return gdi_->brush(color); }
    void set_tip(HWND tool, const std::string& text) override;
    void pointer_over(HWND window, WPARAM wp, LPARAM lp) override;
    void call(const std::function<void()>& event) noexcept override {
        if (alive_)
            events_.call(event);
    }
    bool moving_focus() const override { return keyboard_.moving_focus(); }

  private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    bool on_command(WPARAM wp, LPARAM lp);
    bool on_set_cursor(HWND over, WORD hit);
    void make_controls();
    void make_window(std::size_t index, bool late);
    void make_tips();
    ControlWindow* window_of(HWND hwnd) const;
    ControlWindow* window_of(const forms::Control& control) const;
    void apply_geometry();
    void fit_client_height();
    void rescale(UINT dpi);
    void set_icon();
    // The focus given last, else the first tab stop; null when there is none.
    HWND focus_target() const;

    forms::Form& form_;
    EventGuard& events_;
    HWND hwnd_ = nullptr;
    DWORD style_ = 0, ex_style_ = 0;
    UINT dpi_ = 96;
    bool alive_ = true;
    bool created_ = false;
    bool controls_made_ = false;
    HWND last_focus_ = nullptr;
    HWND tips_ = nullptr;
    // Every control window with a tooltip and its text, also before the tooltip window exists.
    std::vector<std::pair<HWND, std::string>> tipped_;
    IconHandle icons_[2];
    std::unique_ptr<GdiCache> gdi_ = std::make_unique<GdiCache>();
    std::unique_ptr<MenuBar> menu_;
    std::vector<std::unique_ptr<ControlWindow>> controls_;
    Keyboard keyboard_{form_, controls_, *this};
};

} // namespace vk::platform::win32::ui
