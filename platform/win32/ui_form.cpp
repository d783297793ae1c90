// Forms as top-level windows: style from the border, client area in twips, the focus they give, and model events.
#include "platform/win32/ui_form.h"
#include "core/error.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include <algorithm>
#include <commctrl.h>
#include <utility>

namespace vk::platform::win32::ui {
namespace {

constexpr const char* kFormClass = "VkForm";
constexpr int kFirstControlId = 1000;

struct Styles {
    DWORD style;
    DWORD ex_style;
};

Styles styles_of(const forms::FormDesign& design) {
    Styles styles{WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0};
    if (design.border == forms::Border::Sizable)
        styles.style = WS_OVERLAPPEDWINDOW;
    if (design.border == forms::Border::FixedTool)
        styles = {WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW};
    else if (design.in_taskbar)
        styles.ex_style |= WS_EX_APPWINDOW;
    styles.style |= WS_CLIPCHILDREN;
    styles.ex_style |= WS_EX_CONTROLPARENT;
    return styles;
}

// A frame or picture box that holds other controls.
bool holds_controls(forms::Form& form, const forms::Control& control) {
    for (const auto& other : form.controls())
        if (other->container() == &control)
            return true;
    return false;
}

// A control's window as a tool of the tooltip, which watches its mouse messages itself.
TOOLINFOA tool_info(HWND tool, std::string& ansi_text) {
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(tool);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = ansi_text.data();
    return info;
}

SIZE outer_px(const forms::FormDesign& design, Styles styles, bool menu, UINT dpi) {
    return outer_size_for(to_px(design.width, dpi), to_px(design.height, dpi), styles.style, styles.ex_style, menu,
                          dpi);
}

} // namespace

void EventGuard::rethrow() {
    if (pending_)
        std::rethrow_exception(std::exchange(pending_, nullptr));
}

void FormWindow::register_classes() {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.lpszClassName = kFormClass;
    RegisterClassExA(&window_class); // fails harmlessly when a second front end registers again
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpszClassName = kPanelClass;
    RegisterClassExA(&window_class);
}

forms::Extent FormWindow::outer_size_of(const forms::Form& form) {
    const UINT dpi = dpi_of(nullptr);
    const SIZE size = outer_px(form.state(), styles_of(form.state()), false, dpi);
    return {to_twips(size.cx, dpi), to_twips(size.cy, dpi)};
}

FormWindow::FormWindow(forms::Form& form, EventGuard& events) : form_(form), events_(events) {
    const auto& controls = form.controls();
    std::vector<std::pair<forms::Control*, int>> items;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->kind() == forms::Kind::MenuItem)
            items.emplace_back(controls[i].get(), kFirstControlId + static_cast<int>(i));
    menu_ = std::make_unique<MenuBar>(std::move(items));
}

void FormWindow::create() {
    if (created_ || !alive_)
        return;
    created_ = true;
    const Styles styles = styles_of(form_.state());
    style_ = styles.style;
    ex_style_ = styles.ex_style;
    // Made in its place with its menu bar, at the screen's DPI: moving it or adding the bar would each lay out the
    // frame again.
    MenuHandle bar(menu_->make());
    const UINT dpi = dpi_of(nullptr);
    const SIZE size = outer_px(form_.state(), styles, static_cast<bool>(bar), dpi);
    hwnd_ = CreateWindowExA(ex_style_, kFormClass, to_ansi(form_.caption()).c_str(), style_, to_px(form_.left(), dpi),
                            to_px(form_.top(), dpi), size.cx, size.cy, nullptr, bar.get(), GetModuleHandleA(nullptr),
                            static_cast<ControlHost*>(this));
    if (!hwnd_)
        throw Error("cannot create the window of " + form_.name());
    bar.release(); // the window's now
    dpi_ = dpi_of(hwnd_);
    gdi_->set_dpi(dpi_);
    menu_->attach(hwnd_);
    set_icon();
    // At another DPI (a per-monitor one) the sizes are made anew; a bar that wraps takes more room than allowed for.
    if (dpi_ != dpi)
        apply_geometry();
    else
        fit_client_height();
}

// At the first show, in the model's state then. A control hidden then, and holding no others, gets its window
// when it is first shown: the view a window does not show yet costs nothing.
void FormWindow::make_controls() {
    if (controls_made_ || !hwnd_)
        return;
    controls_made_ = true;
    const auto& controls = form_.controls();
    controls_.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls_[i] = make_control_window(*this, *controls[i]);
        if (controls_[i] && (controls[i]->visible() || holds_controls(form_, *controls[i])))
            make_window(i, false);
    }
    keyboard_.mark_groups();
}

void FormWindow::make_window(std::size_t index, bool late) {
    ControlWindow& window = *controls_[index];
    const forms::Control& control = window.control();
    const ControlWindow* host = control.container() ? window_of(*control.container()) : nullptr;
    HWND parent = host && host->hwnd() ? host->hwnd() : hwnd_;
    window.create(parent, kFirstControlId + static_cast<int>(index));
    if (!window.hwnd())
        return;
    // The z-order is the layout's: one made late goes right after the sibling before it.
    HWND before = HWND_TOP;
    for (std::size_t i = index; i-- > 0;)
        if (controls_[i] && controls_[i]->hwnd() && GetParent(controls_[i]->hwnd()) == parent) {
            before = controls_[i]->hwnd();
            break;
        }
    if (late)
        SetWindowPos(window.hwnd(), before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A focus the program gave while there was no window is taken when the window next becomes active.
    if (form_.focused() == &control)
        last_focus_ = window.hwnd();
}

FormWindow::~FormWindow() {
    destroy();
}

void FormWindow::destroy() {
    alive_ = false;
    // Children, the tooltip window (owned) and the menu go with the window.
    if (hwnd_)
        DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    for (IconHandle& icon : icons_)
        icon.close();
}

void FormWindow::set_icon() {
    const std::string& name = form_.state().icon;
    if (name.empty())
        return;
    const WPARAM kinds[2] = {ICON_SMALL, ICON_BIG};
    for (int i = 0; i < 2; ++i) {
        // Each at its own size: the system would only stretch a small one for Alt+Tab and the taskbar.
        const SIZE size = icon_size(kinds[i] == ICON_BIG, dpi_);
        IconHandle icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), to_ansi(name).c_str(), IMAGE_ICON,
                                                      size.cx, size.cy, LR_DEFAULTCOLOR)));
        if (icon)
            SendMessageA(hwnd_, WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icon.get()));
        icons_[i] = std::move(icon); // the one shown before goes once the window has let go of it
    }
}

void FormWindow::apply_geometry() {
    const SIZE size = outer_px(form_.state(), {style_, ex_style_}, GetMenu(hwnd_) != nullptr, dpi_);
    SetWindowPos(hwnd_, nullptr, to_px(form_.left(), dpi_), to_px(form_.top(), dpi_), size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    fit_client_height();
}

void FormWindow::fit_client_height() {
    // A menu bar that wraps takes more room than AdjustWindowRectEx allows for.
    menu_->flush();
    RECT client, outer;
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    const int missing = to_px(form_.state().height, dpi_) - client.bottom;
    if (missing != 0)
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fonts, pictures, icons and places for another DPI; the old fonts go once no control uses them.
void FormWindow::rescale(UINT dpi) {
    dpi_ = dpi;
    auto old = std::exchange(gdi_, std::make_unique<GdiCache>());
    gdi_->set_dpi(dpi_);
    for (const auto& window : controls_)
        if (window)
            window->rescale(); // nothing for one not made yet
    set_icon();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

forms::Extent FormWindow::outer_size() const {
    if (!hwnd_)
        return outer_size_of(form_);
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    return {to_twips(rect.right - rect.left, dpi_), to_twips(rect.bottom - rect.top, dpi_)};
}

void FormWindow::form_changed(forms::FormProp prop) {
    // Until the first show the model alone holds the state; create() takes it as it is then.
    if (!created_) {
        if (prop != forms::FormProp::Visible || !form_.visible())
            return;
        create();
    }
    if (!hwnd_)
        return;
    switch (prop) {
    case forms::FormProp::Caption:
        SetWindowTextA(hwnd_, to_ansi(form_.caption()).c_str());
        break;
    case forms::FormProp::Geometry:
        apply_geometry();
        break;
    case forms::FormProp::Visible:
        if (!form_.visible()) {
            ShowWindow(hwnd_, SW_HIDE);
            break;
        }
        make_controls();
        menu_->flush();
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        if (GetActiveWindow() == hwnd_ && !IsChild(hwnd_, GetFocus()))
            if (HWND target = focus_target())
                keyboard_.focus(target);
        break;
    }
}

void FormWindow::control_changed(forms::Control& control, forms::Prop prop) {
    if (!created_)
        return;
    if (control.kind() == forms::Kind::MenuItem) {
        menu_->update(control, prop);
        return;
    }
    // A control without a window takes the model's state when it gets one.
    ControlWindow* window = window_of(control);
    if (!window)
        return;
    if (!window->hwnd()) {
        if (prop == forms::Prop::Visible && control.visible())
            for (std::size_t i = 0; i < controls_.size(); ++i)
                if (controls_[i].get() == window)
                    make_window(i, true);
        keyboard_.mark_groups();
        return;
    }
    if (prop == forms::Prop::Focus) {
        // Given now when the window is active, else when it next becomes active.
        last_focus_ = window->hwnd();
        if (GetActiveWindow() == hwnd_)
            keyboard_.focus(window->hwnd());
        return;
    }
    // A container's font is its controls' font unless they have their own.
    if (prop == forms::Prop::Font) {
        for (const auto& each : controls_)
            if (each && each->hwnd())
                each->update(prop);
        return;
    }
    window->update(prop);
    if (prop == forms::Prop::Value && control.kind() == forms::Kind::OptionButton)
        keyboard_.mark_groups();
}

// The tooltip window is made when the pointer first moves over a control: until then the texts are only kept.
void FormWindow::set_tip(HWND tool, const std::string& text) {
    const auto known =
        std::find_if(tipped_.begin(), tipped_.end(), [tool](const auto& entry) { return entry.first == tool; });
    std::string ansi = to_ansi(text);
    TOOLINFOA info = tool_info(tool, ansi);
    if (text.empty()) {
        if (known == tipped_.end())
            return;
        tipped_.erase(known);
        if (tips_)
            SendMessageA(tips_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    } else if (known != tipped_.end()) {
        known->second = text;
        if (tips_)
            SendMessageA(tips_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    } else {
        tipped_.emplace_back(tool, text);
        if (tips_)
            SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void FormWindow::pointer_over(HWND window, WPARAM wp, LPARAM lp) {
    if (tips_ || tipped_.empty() || !hwnd_)
        return;
    make_tips();
    // The tooltip watches the tools from the next move on; this one it is told of.
    MSG move{window, WM_MOUSEMOVE, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&move.pt);
    SendMessageA(tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void FormWindow::make_tips() {
    tips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    for (const auto& [tool, text] : tipped_) {
        std::string ansi = to_ansi(text);
        TOOLINFOA info = tool_info(tool, ansi);
        SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

ControlWindow* FormWindow::window_of(HWND hwnd) const {
    return window_among(controls_, hwnd);
}

HWND FormWindow::hwnd_of(const forms::Control& control) const {
    const ControlWindow* window = window_of(control);
    return window ? window->hwnd() : nullptr;
}

ControlWindow* FormWindow::window_of(const forms::Control& control) const {
    return window_among(controls_, control);
}

HWND FormWindow::focus_target() const {
    if (window_of(last_focus_) && IsWindowVisible(last_focus_) && IsWindowEnabled(last_focus_))
        return last_focus_;
    const auto stops = keyboard_.stops();
    return stops.empty() ? nullptr : stops.front()->hwnd();
}

bool FormWindow::pre_translate(MSG& msg) {
    if (!hwnd_)
        return false;
    if (HACCEL table = menu_->accelerators(); table && TranslateAcceleratorA(hwnd_, table, &msg))
        return true;
    return keyboard_.translate(hwnd_, msg);
}

LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
    // Forms and their panels are made with the form's window as their host, and only a form hosts controls.
    auto* self = static_cast<FormWindow*>(reinterpret_cast<ControlHost*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
    LRESULT result = 0;
    if (self && self->handle(hwnd, msg, wp, lp, result))
        return result;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Messages of the form's window and of its panels; a panel's own painting is its control window's.
bool FormWindow::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
        return on_command(wp, lp);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (ControlWindow* window = window_of(reinterpret_cast<HWND>(lp)))
            if (HBRUSH brush = window->paint_colors(reinterpret_cast<HDC>(wp))) {
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
        return false;
    case WM_SETCURSOR:
        result = TRUE;
        return on_set_cursor(reinterpret_cast<HWND>(wp), LOWORD(lp));
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        if (hwnd == hwnd_)
            hwnd_ = nullptr;
        return false;
    default:
        break;
    }
    if (hwnd != hwnd_)
        return false;
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(hwnd, &area);
        FillRect(reinterpret_cast<HDC>(wp), &area, gdi_->brush(form_.state().back_color));
        result = 1;
        return true;
    }
    case WM_MOUSEMOVE: {
        const double x = to_twips(static_cast<short>(LOWORD(lp)), dpi_);
        const double y = to_twips(static_cast<short>(HIWORD(lp)), dpi_);
        call([this, x, y] { form_.mouse_move(x, y); });
        return false;
    }
    case WM_CLOSE:
        // The model decides; its unload destroys the window.
        call([this] { form_.request_close(); });
        return true;
    case WM_QUERYENDSESSION:
        result = TRUE; // a close is never refused
        return true;
    case WM_ENDSESSION:
        // Shutdown and logoff close the form as its close box does; the process may end right after this.
        if (wp)
            call([this] { form_.request_close(); });
        result = 0;
        return true;
    case WM_DPICHANGED: {
        const RECT suggested = *reinterpret_cast<const RECT*>(lp);
        rescale(LOWORD(wp));
        SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        fit_client_height();
        result = 0;
        return true;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE && IsChild(hwnd, GetFocus()))
            last_focus_ = GetFocus();
        return false;
    case WM_SETFOCUS:
        if (HWND target = focus_target())
            keyboard_.focus(target);
        return true;
    default:
        return false;
    }
}

bool FormWindow::on_command(WPARAM wp, LPARAM lp) {
    const WORD code = HIWORD(wp);
    if (lp) {
        ControlWindow* window = window_of(reinterpret_cast<HWND>(lp));
        if (window)
            window->command(code);
        return window != nullptr;
    }
    forms::Control* item = menu_->item(LOWORD(wp));
    if (!item)
        return false;
    // An accelerator (code 1) of an item that is not in the menu does nothing.
    if (code != 1 || item->visible())
        call([item] { item->click(); });
    return true;
}

bool FormWindow::on_set_cursor(HWND over, WORD hit) {
    const ControlWindow* window = window_of(over);
    if (hit != HTCLIENT || !window || window->control().mouse_pointer() != forms::kPointerCustom)
        return false;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return true;
}

} // namespace vk::platform::win32::ui
