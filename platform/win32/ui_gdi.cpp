// Twips at the window's DPI; fonts as the form model describes them; system colours by index.
#include "platform/win32/ui_gdi.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include <cmath>
#include <cstring>

namespace vk::platform::win32::ui {
namespace {

UINT screen_dpi() {
    const WindowDc screen;
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

} // namespace

UINT dpi_of(HWND window) {
    // GetDpiForWindow exists from Windows 10 on; older systems have one DPI for everything.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    if (window) {
        if (FARPROC proc = GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")) {
            const auto get = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void (*)()>(proc));
            if (const UINT dpi = get(window))
                return dpi;
        }
    }
    return screen_dpi();
}

int to_px(double twips, UINT dpi) {
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

double to_twips(int px, UINT dpi) {
    return std::round(px * 1440.0 / dpi);
}

COLORREF to_colorref(forms::Color color) {
    if (color & 0x80000000u)
        return GetSysColor(static_cast<int>(color & 0xFFu));
    return color & 0x00FFFFFFu;
}

HFONT create_font(const forms::Font& font, UINT dpi) {
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(static_cast<int>(std::lround(font.size * 100)), static_cast<int>(dpi), 7200);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::string face = to_ansi(font.name);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

SIZE outer_size_for(int width, int height, DWORD style, DWORD ex_style, bool menu, UINT dpi) {
    RECT rect{0, 0, width, height};
    // The per-DPI variant exists from Windows 10 on; before that the system has one DPI for everything.
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    FARPROC proc = GetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi");
    if (!proc ||
        !reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void (*)()>(proc))(&rect, style, menu, ex_style, dpi))
        AdjustWindowRectEx(&rect, style, menu, ex_style);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE icon_size(bool big, UINT dpi) {
    // The per-DPI metrics exist from Windows 10 on; before that the icons are 32 and 16 pixels at 96 DPI, scaled.
    using MetricsForDpiFn = int(WINAPI*)(int, UINT);
    FARPROC proc = GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi");
    const auto metric = [proc, big, dpi](int index) {
        if (proc)
            if (const int side = reinterpret_cast<MetricsForDpiFn>(reinterpret_cast<void (*)()>(proc))(index, dpi))
                return side;
        return MulDiv(big ? 32 : 16, static_cast<int>(dpi), 96);
    };
    return big ? SIZE{metric(SM_CXICON), metric(SM_CYICON)} : SIZE{metric(SM_CXSMICON), metric(SM_CYSMICON)};
}

HBITMAP stretched(HBITMAP bitmap, int width, int height) {
    const WindowDc screen;
    const MemoryDc from(CreateCompatibleDC(screen.get()));
    const MemoryDc to(CreateCompatibleDC(screen.get()));
    HBITMAP result = CreateCompatibleBitmap(screen.get(), width, height);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    HGDIOBJ old_from = SelectObject(from.get(), bitmap);
    HGDIOBJ old_to = SelectObject(to.get(), result);
    SetStretchBltMode(to.get(), HALFTONE);
    SetBrushOrgEx(to.get(), 0, 0, nullptr);
    StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(from.get(), old_from);
    SelectObject(to.get(), old_to);
    return result;
}

HBITMAP picture(const std::string& name) {
    static std::vector<std::pair<std::string, HBITMAP>> decoded;
    for (const auto& entry : decoded)
        if (entry.first == name)
            return entry.second;
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), to_ansi(name).c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    decoded.emplace_back(name, bitmap);
    return bitmap;
}

GdiCache::~GdiCache() {
    for (const auto& entry : fonts_)
        DeleteObject(entry.second);
    for (const auto& entry : brushes_)
        DeleteObject(entry.second);
}

HFONT GdiCache::font(const forms::Font& font) {
    for (const auto& entry : fonts_)
        if (entry.first == font)
            return entry.second;
    fonts_.emplace_back(font, create_font(font, dpi_));
    return fonts_.back().second;
}

HBRUSH GdiCache::brush(forms::Color color) {
    const COLORREF rgb = to_colorref(color);
    for (const auto& entry : brushes_)
        if (entry.first == rgb)
            return entry.second;
    brushes_.emplace_back(rgb, CreateSolidBrush(rgb));
    return brushes_.back().second;
}

ScreenDc::ScreenDc(const forms::Font& font)
    : dc_(GetDC(nullptr)), dpi_(dpi_of(nullptr)), font_(create_font(font, dpi_)), old_(SelectObject(dc_, font_)) {}

ScreenDc::~ScreenDc() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    ReleaseDC(nullptr, dc_);
}

} // namespace vk::platform::win32::ui
