// Control windows: standard Win32 controls, so that screen readers find every text, and panels of our own.
#include "platform/win32/ui_controls.h"
#include "forms/form.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include "platform/win32/ui_gdi.h"
#include <commctrl.h>

namespace vk::platform::win32::ui {
namespace {

using forms::Kind;
using forms::Prop;

std::string window_text(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return from_ansi(text);
}

void set_window_text(HWND hwnd, const std::string& utf8) {
    SetWindowTextA(hwnd, to_ansi(utf8).c_str());
}

// Label: a STATIC that reports clicks; opaque in its back colour unless transparent.
class LabelWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;

  protected:
    Look look() const override {
        return {"STATIC", SS_NOTIFY | static_cast<DWORD>(control_.state().word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP)};
    }
    void command(WORD code) override {
        if (code == STN_CLICKED)
            host_.call([this] { control_.click(); });
    }
    HBRUSH paint_colors(HDC dc) override {
        HBRUSH brush = opaque(dc, surface_color(), text_color(forms::kButtonText));
        // The surface beneath is one flat colour, so painting it is as good as not painting.
        if (control_.state().transparent)
            SetBkMode(dc, TRANSPARENT);
        return brush;
    }
};

// Image: a bitmap resource named by the picture, decoded once for all windows and drawn at the control's size,
// so it grows with the DPI; nothing when the exe has no such resource.
class ImageWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    void update(Prop prop) override {
        if (prop == Prop::Picture)
            fill();
        else if (prop != Prop::Text) // a bitmap STATIC takes its text as a resource name
            ControlWindow::update(prop);
    }

  protected:
    Look look() const override { return {"STATIC", SS_BITMAP | SS_NOTIFY}; }
    bool shows_text() const override { return false; }
    void fill() override {
        const std::string& name = control_.state().picture;
        HBITMAP shown = name.empty() ? nullptr : picture(name);
        const int width = to_px(control_.width(), host_.dpi());
        const int height = to_px(control_.height(), host_.dpi());
        BITMAP size{};
        // The shared design is shown as it is at its own size; any other size is this window's own copy.
        GdiHandle<HBITMAP> scaled;
        if (shown && width > 0 && height > 0 && GetObjectA(shown, sizeof size, &size) &&
            (size.bmWidth != width || size.bmHeight != height)) {
            scaled.reset(stretched(shown, width, height));
            shown = scaled.get();
        }
        SendMessageA(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
        scaled_ = std::move(scaled); // the copy shown before goes once the control has let go of it
        place();                     // setting a bitmap resizes the STATIC to it; the model's size holds
    }
    void command(WORD code) override {
        if (code == STN_CLICKED)
            host_.call([this] { control_.click(); });
    }
    HBRUSH paint_colors(HDC dc) override { return opaque(dc, surface_color(), forms::kButtonText); }

  private:
    GdiHandle<HBITMAP> scaled_;
};

class ButtonWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;

  protected:
    Look look() const override { return {"BUTTON", BS_PUSHBUTTON}; }
    void command(WORD code) override {
        if (code == BN_CLICKED)
            host_.call([this] { control_.click(); });
    }
    HBRUSH paint_colors(HDC) override { return nullptr; }
};

// Option button and check box: not the automatic styles, since the model owns the checks.
class CheckWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    void update(Prop prop) override {
        if (prop == Prop::Value)
            fill();
        else
            ControlWindow::update(prop);
    }

  protected:
    Look look() const override {
        return {"BUTTON", control_.kind() == Kind::OptionButton ? static_cast<DWORD>(BS_RADIOBUTTON) : BS_3STATE};
    }
    void fill() override {
        const int value = control_.value();
        const WPARAM check = value == 0 ? BST_UNCHECKED : value == 2 ? BST_INDETERMINATE : BST_CHECKED;
        SendMessageA(hwnd_, BM_SETCHECK, check, 0);
    }
    void command(WORD code) override {
        // A radio button that gains the focus by keyboard reports a click; not when we move the focus.
        if (code == BN_CLICKED && !host_.moving_focus())
            host_.call([this] { control_.click(); });
    }
    HBRUSH paint_colors(HDC dc) override { return opaque(dc, surface_color(), text_color(forms::kButtonText)); }
};

// Text box: every change of the window's text is typed into the model, which may cut it.
class EditWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    void update(Prop prop) override {
        if (prop == Prop::Text)
            sync();
        else
            ControlWindow::update(prop);
    }

  protected:
    Look look() const override { return {"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE}; }
    void fill() override { SendMessageA(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(control_.max_length()), 0); }
    void command(WORD code) override {
        if (code != EN_CHANGE || syncing_)
            return;
        host_.call([this] { control_.type_text(window_text(hwnd_)); });
        sync(); // WM_SETTEXT passes the limit; the model's cut text is what the box shows
    }
    HBRUSH paint_colors(HDC dc) override {
        return opaque(dc, control_.back_color().value_or(forms::kWindow), text_color(forms::kWindowText));
    }

  private:
    void sync() {
        if (!hwnd_ || window_text(hwnd_) == control_.text())
            return;
        syncing_ = true;
        set_window_text(hwnd_, control_.text());
        syncing_ = false;
    }
    bool syncing_ = false;
};

// Drive list, combo box, list box: the same few operations under two sets of messages.
class ListWindow : public ControlWindow {
  public:
    ListWindow(ControlHost& host, forms::Control& control)
        : ControlWindow(host, control), combo_(control.kind() != Kind::ListBox) {}
    void update(Prop prop) override {
        if (prop == Prop::List)
            fill();
        else if (prop == Prop::ListIndex)
            SendMessageA(hwnd_, combo_ ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(control_.list_index()), 0);
        else if (prop == Prop::Font && combo_) {
            ControlWindow::update(prop);
            place(); // a new font sets the box's height anew
        } else if (prop != Prop::Text)
            ControlWindow::update(prop);
    }

  protected:
    Look look() const override {
        if (combo_)
            return {"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL};
        return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE};
    }
    void fill() override {
        // Drawn once all the items are in, rather than with each one, its scroll bar too: a list of changes has
        // hundreds. Only where it shows: a window that passes the message on to the system's default takes drawing
        // turned on again as a reason to show.
        const bool shown = IsWindowVisible(hwnd_) != FALSE;
        if (shown)
            SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
        SendMessageA(hwnd_, combo_ ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
        for (const std::string& item : control_.items())
            SendMessageA(hwnd_, combo_ ? CB_ADDSTRING : LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(to_ansi(item).c_str()));
        update(Prop::ListIndex);
        if (shown) {
            SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
        }
    }
    void place() override {
        if (!combo_)
            return ControlWindow::place();
        // A drop-down list's window height includes the list that drops down.
        const UINT dpi = host_.dpi();
        const int item = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, 0, 0));
        SetWindowPos(hwnd_, nullptr, to_px(control_.left(), dpi), to_px(control_.top(), dpi),
                     to_px(control_.width(), dpi), to_px(control_.height(), dpi) + 10 * item,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The box itself is as tall as its font makes it: its field grows or shrinks to the designed height. Wine
        // makes the field 2 pixels taller than asked, so the request follows what came of the last one.
        const auto missing = [this, dpi] {
            RECT box;
            GetWindowRect(hwnd_, &box);
            return to_px(control_.height(), dpi) - static_cast<int>(box.bottom - box.top);
        };
        int field = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        for (int tries = 0, off = missing(); tries < 3 && off != 0 && field + off > 0; ++tries, off = missing()) {
            field += off;
            SendMessageA(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        }
    }
    void command(WORD code) override {
        if (combo_ && code == CBN_DROPDOWN)
            host_.call([this] { control_.drop_down(); });
        if (code != (combo_ ? CBN_SELCHANGE : LBN_SELCHANGE))
            return;
        const int index = static_cast<int>(SendMessageA(hwnd_, combo_ ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
        if (index >= 0)
            host_.call([this, index] { control_.set_list_index(index); });
    }
    HBRUSH paint_colors(HDC dc) override {
        if (!control_.back_color() && !control_.fore_color())
            return nullptr;
        return opaque(dc, control_.back_color().value_or(forms::kWindow), text_color(forms::kWindowText));
    }

  private:
    bool combo_;
};

// Progress bar: the common control, from 0 to 100 as the model holds it.
class ProgressWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    void update(Prop prop) override {
        if (prop == Prop::Value)
            fill();
        else if (prop != Prop::Text)
            ControlWindow::update(prop);
    }

  protected:
    Look look() const override { return {PROGRESS_CLASSA, 0}; }
    bool shows_text() const override { return false; }
    void fill() override {
        SendMessageA(hwnd_, PBM_SETRANGE32, 0, 100);
        SendMessageA(hwnd_, PBM_SETPOS, static_cast<WPARAM>(control_.value()), 0);
    }
    HBRUSH paint_colors(HDC) override { return nullptr; }
};

// Frame and picture box: a window of our class hosting its controls; a frame with a border draws a group box.
class PanelWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    void update(Prop prop) override {
        ControlWindow::update(prop);
        if (prop == Prop::Text || prop == Prop::Font || prop == Prop::Colors)
            InvalidateRect(hwnd_, nullptr, TRUE);
    }

  protected:
    Look look() const override {
        const bool sunken = control_.kind() == Kind::PictureBox && control_.state().border;
        return {kPanelClass, WS_CLIPCHILDREN,
                static_cast<DWORD>(WS_EX_CONTROLPARENT | (sunken ? WS_EX_CLIENTEDGE : 0))};
    }
    bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_ERASEBKGND) {
            RECT area;
            GetClientRect(hwnd_, &area);
            FillRect(reinterpret_cast<HDC>(wp), &area, host_.brush(surface_color()));
            result = 1;
            return true;
        }
        if (msg == WM_PAINT && control_.kind() == Kind::Frame && control_.state().border) {
            paint_group_box();
            result = 0;
            return true;
        }
        return ControlWindow::message(msg, wp, lp, result);
    }

  private:
    void paint_group_box() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        HGDIOBJ old = SelectObject(dc, host_.font(control_.font()));
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        RECT box;
        GetClientRect(hwnd_, &box);
        box.top += metrics.tmHeight / 2;
        DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT);
        if (!control_.text().empty()) {
            const std::string text = to_ansi(control_.text());
            RECT caption{metrics.tmAveCharWidth, 0, 0, 0};
            DrawTextA(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_CALCRECT);
            InflateRect(&caption, metrics.tmAveCharWidth / 2, 0);
            opaque(dc, surface_color(), text_color(forms::kButtonText));
            SetBkMode(dc, OPAQUE);
            DrawTextA(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_CENTER);
        }
        SelectObject(dc, old);
        EndPaint(hwnd_, &ps);
    }
};

} // namespace

void ControlWindow::create(HWND parent, int id) {
    const Look kind = look();
    DWORD style = kind.style | WS_CHILD | WS_CLIPSIBLINGS;
    if (control_.visible())
        style |= WS_VISIBLE;
    if (!control_.enabled())
        style |= WS_DISABLED;
    if (takes_focus())
        style |= WS_TABSTOP;
    const std::string text = shows_text() ? to_ansi(control_.text()) : std::string();
    // Made in its place, so that place() has nothing left to move for most kinds.
    const RECT at = designed_rect();
    hwnd_ = CreateWindowExA(kind.ex_style, kind.window_class, text.c_str(), style, at.left, at.top, at.right - at.left,
                            at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleA(nullptr), &host_);
    if (!hwnd_)
        return;
    SetWindowSubclass(hwnd_, subclass_proc, 0, reinterpret_cast<DWORD_PTR>(this));
    update(forms::Prop::Font);
    fill();
    place();
    if (!control_.tool_tip().empty())
        update(forms::Prop::ToolTip);
}

bool ControlWindow::takes_focus() const {
    return control_.takes_focus();
}

RECT ControlWindow::designed_rect() const {
    const UINT dpi = host_.dpi();
    const int left = to_px(control_.left(), dpi), top = to_px(control_.top(), dpi);
    return {left, top, left + to_px(control_.width(), dpi), top + to_px(control_.height(), dpi)};
}

void ControlWindow::place() {
    const RECT want = designed_rect();
    // Moving a window costs a round trip to the display even when nothing moves.
    RECT now;
    GetWindowRect(hwnd_, &now);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&now), 2);
    if (EqualRect(&now, &want))
        return;
    SetWindowPos(hwnd_, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlWindow::update(forms::Prop prop) {
    if (!hwnd_)
        return;
    switch (prop) {
    case Prop::Geometry:
        place();
        break;
    case Prop::Visible:
        ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE);
        break;
    case Prop::Enabled:
        EnableWindow(hwnd_, control_.enabled());
        break;
    case Prop::Text:
        set_window_text(hwnd_, control_.text());
        break;
    case Prop::Font:
        SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.font(control_.font())), TRUE);
        break;
    case Prop::Colors:
        InvalidateRect(hwnd_, nullptr, TRUE);
        break;
    case Prop::ToolTip:
        host_.set_tip(hwnd_, control_.tool_tip());
        break;
    default: // the pointer is read on WM_SETCURSOR; other properties belong to their kinds
        break;
    }
}

void ControlWindow::rescale() {
    if (!hwnd_)
        return;
    update(Prop::Font);
    update(Prop::Picture);
    place();
}

bool ControlWindow::message(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
    if (msg == WM_MOUSEMOVE) {
        host_.pointer_over(hwnd_, wp, lp);
        const UINT dpi = host_.dpi();
        const double x = to_twips(static_cast<short>(LOWORD(lp)), dpi);
        const double y = to_twips(static_cast<short>(HIWORD(lp)), dpi);
        host_.call([this, x, y] { control_.mouse_move(x, y); });
    }
    return false;
}

LRESULT CALLBACK ControlWindow::subclass_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<ControlWindow*>(data);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, subclass_proc, 0);
        self->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    if (self->message(msg, wp, lp, result))
        return result;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

HBRUSH ControlWindow::paint_colors(HDC dc) {
    return opaque(dc, surface_color(), text_color(forms::kButtonText));
}

forms::Color ControlWindow::surface_color() const {
    for (const forms::Control* c = &control_; c; c = c->container())
        if (c->back_color())
            return *c->back_color();
    return control_.form().state().back_color;
}

forms::Color ControlWindow::text_color(forms::Color fallback) const {
    return control_.fore_color().value_or(fallback);
}

HBRUSH ControlWindow::opaque(HDC dc, forms::Color back, forms::Color fore) {
    SetTextColor(dc, to_colorref(fore));
    SetBkColor(dc, to_colorref(back));
    return host_.brush(back);
}

std::unique_ptr<ControlWindow> make_control_window(ControlHost& host, forms::Control& control) {
    switch (control.kind()) {
    case Kind::Label:
        return std::make_unique<LabelWindow>(host, control);
    case Kind::Image:
        return std::make_unique<ImageWindow>(host, control);
    case Kind::CommandButton:
        return std::make_unique<ButtonWindow>(host, control);
    case Kind::OptionButton:
    case Kind::CheckBox:
        return std::make_unique<CheckWindow>(host, control);
    case Kind::TextBox:
        return std::make_unique<EditWindow>(host, control);
    case Kind::DriveList:
    case Kind::ComboBox:
    case Kind::ListBox:
        return std::make_unique<ListWindow>(host, control);
    case Kind::Frame:
    case Kind::PictureBox:
        return std::make_unique<PanelWindow>(host, control);
    case Kind::ProgressBar:
        return std::make_unique<ProgressWindow>(host, control);
    case Kind::MenuItem:
        break;
    }
    return nullptr;
}

ControlWindow* window_among(const std::vector<std::unique_ptr<ControlWindow>>& windows, HWND hwnd) {
    if (!hwnd)
        return nullptr;
    for (const auto& window : windows)
        if (window && window->hwnd() == hwnd)
            return window.get();
    return nullptr;
}

ControlWindow* window_among(const std::vector<std::unique_ptr<ControlWindow>>& windows, const forms::Control& control) {
    for (const auto& window : windows)
        if (window && &window->control() == &control)
            return window.get();
    return nullptr;
}

} // namespace vk::platform::win32::ui
