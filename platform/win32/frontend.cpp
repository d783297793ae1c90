// The Win32 front end: one native window per loaded form, made when first shown and found by its form, the
// message loop, and text measured as drawn.
#include "platform/frontend.h"
#include "platform/win32/ansi.h"
#include "platform/win32/ui_form.h"
#include "platform/win32/ui_gdi.h"
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <windows.h>
// after windows.h
#include <commctrl.h>

namespace vk::platform {
namespace {

using win32::ui::FormWindow;

void init_common_controls() {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
}

class Win32FrontEnd : public FrontEnd {
  public:
    Win32FrontEnd() {
        init_common_controls();
        FormWindow::register_classes();
    }
    ~Win32FrontEnd() override {
        // The model may be gone already: destroy without touching it.
        for (auto& window : windows_)
            window->destroy();
    }

    // A form gets its windows when first shown: the ones start-up loads hidden cost nothing on screen. One with a
    // menu bar gets them now, as how the bar wraps decides the outer size that centring asks for.
    void form_loaded(forms::Form& form) override {
        auto window = std::make_unique<FormWindow>(form, events_);
        if (window->has_menu())
            window->create();
        windows_.push_back(std::move(window));
    }

    void form_unloading(forms::Form& form) override {
        const auto it = find(form);
        if (it == windows_.end())
            return;
        (*it)->destroy();
        // A window procedure of this form may be on the stack: free it after the message.
        retired_.push_back(std::move(*it));
        windows_.erase(it);
    }

    void form_changed(forms::Form& form, forms::FormProp prop) override {
        if (const auto it = find(form); it != windows_.end())
            (*it)->form_changed(prop);
    }

    void control_changed(forms::Control& control, forms::Prop prop) override {
        // Auto-sized labels report their size while the form builds, before it has a window.
        if (const auto it = find(control.form()); it != windows_.end())
            (*it)->control_changed(control, prop);
    }

    forms::Extent measure(const forms::Font& font, std::string_view text) override {
        win32::ui::ScreenDc screen(font);
        const std::string ansi = win32::to_ansi(text.empty() ? std::string_view(" ") : text);
        RECT rect{0, 0, 0, 0};
        DrawTextA(screen.dc(), ansi.c_str(), static_cast<int>(ansi.size()), &rect, DT_CALCRECT | DT_EXPANDTABS);
        const double width = text.empty() ? 0 : win32::ui::to_twips(rect.right - rect.left, screen.dpi());
        return {width, win32::ui::to_twips(rect.bottom - rect.top, screen.dpi())};
    }

    forms::Extent outer_size(const forms::Form& form) override {
        for (const auto& window : windows_)
            if (&window->form() == &form)
                return window->outer_size();
        return FormWindow::outer_size_of(form);
    }

    std::uintptr_t owner(const forms::Form& form) override {
        const auto it = find(form);
        return it == windows_.end() ? 0 : reinterpret_cast<std::uintptr_t>((*it)->hwnd());
    }

    std::uintptr_t window(const forms::Control& control) override {
        const auto it = find(control.form());
        return it == windows_.end() ? 0 : reinterpret_cast<std::uintptr_t>((*it)->hwnd_of(control));
    }

    void end_program() override {
        for (auto& window : windows_) {
            window->destroy();
            retired_.push_back(std::move(window));
        }
        windows_.clear();
        PostQuitMessage(0);
    }

    void pump() override {
        // Long work calls this between small steps, and each look at the queue is a call into the system: one
        // turn a tick (10 to 16 ms) keeps the window answering without taking the work's time.
        const ULONGLONG now = GetTickCount64();
        if (now - last_pump_ < 10)
            return;
        last_pump_ = now;
        // A bounded round, so a flood of input cannot hold up the work that pumps; retired windows are
        // freed only by the main loop, as their procedures may be on the stack below us.
        MSG msg;
        for (int round = 0; round < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++round) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (!pre_translate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }

    void discard_input() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) ||
               PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
               PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
        }
    }

    int run(forms::Program& program) override {
        init_common_controls();
        MSG msg;
        while (true) {
            const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0 || got == -1)
                break;
            if (!pre_translate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            program.collect();
            retired_.clear();
            events_.rethrow();
        }
        return program.ended() ? 0 : static_cast<int>(msg.wParam);
    }

  private:
    std::vector<std::unique_ptr<FormWindow>>::iterator find(const forms::Form& form) {
        return std::find_if(windows_.begin(), windows_.end(),
                            [&form](const auto& window) { return &window->form() == &form; });
    }

    bool pre_translate(MSG& msg) {
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        for (const auto& window : windows_)
            if (window->hwnd() == root)
                return window->pre_translate(msg);
        return false;
    }

    win32::ui::EventGuard events_;
    ULONGLONG last_pump_ = 0;
    std::vector<std::unique_ptr<FormWindow>> windows_;
    std::vector<std::unique_ptr<FormWindow>> retired_;
};

} // namespace

std::unique_ptr<FrontEnd> make_front_end() {
    return std::make_unique<Win32FrontEnd>();
}

} // namespace vk::platform
