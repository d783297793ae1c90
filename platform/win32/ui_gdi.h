// Pixels, colours, and the fonts and brushes a form's windows paint with.
#pragma once
#include "forms/control.h"
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace vk::platform::win32::ui {

// The window's DPI where the system tells it per window, else the screen's; the screen's for no window.
UINT dpi_of(HWND window);
int to_px(double twips, UINT dpi);
double to_twips(int px, UINT dpi);
COLORREF to_colorref(forms::Color color);
HFONT create_font(const forms::Font& font, UINT dpi);
// The outer size of a window whose client area is `width` x `height` pixels, with the frame metrics of `dpi`.
SIZE outer_size_for(int width, int height, DWORD style, DWORD ex_style, bool menu, UINT dpi);
// The size of a window's big icon (Alt+Tab, the taskbar) or small icon (title bar) at `dpi`.
SIZE icon_size(bool big, UINT dpi);
// `bitmap` drawn at `width` x `height` pixels, smoothed; the caller owns both.
HBITMAP stretched(HBITMAP bitmap, int width, int height);

// A bitmap resource of the exe, decoded on its first use and kept for the process, shared by every window that
// shows it; null when there is no such resource.
HBITMAP picture(const std::string& name);

// Made on first use, freed with the form.
class GdiCache {
  public:
    GdiCache() = default;
    ~GdiCache();
    GdiCache(const GdiCache&) = delete;
    GdiCache& operator=(const GdiCache&) = delete;

    void set_dpi(UINT dpi) { dpi_ = dpi; }
    HFONT font(const forms::Font& font);
    HBRUSH brush(forms::Color color);

  private:
    UINT dpi_ = 96;
    std::vector<std::pair<forms::Font, HFONT>> fonts_;
    std::vector<std::pair<COLORREF, HBRUSH>> brushes_;
};

// A screen DC with a font selected, for measuring text.
class ScreenDc {
  public:
    explicit ScreenDc(const forms::Font& font);
    ~ScreenDc();
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC dc() const { return dc_; }
    UINT dpi() const { return dpi_; }

  private:
    HDC dc_;
    UINT dpi_;
    HFONT font_;
    HGDIOBJ old_;
};

} // namespace vk::platform::win32::ui
