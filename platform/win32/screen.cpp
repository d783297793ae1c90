// The primary screen's size, in twips at the screen's own DPI.
#include "platform/win32/services.h"
#include <windows.h>

namespace vk::platform::win32 {

ScreenSize Win32Screen::size_twips() {
    constexpr double kTwipsPerInch = 1440.0;
    int dpi_x = 96;
    int dpi_y = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
        dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    if (dpi_x <= 0)
        dpi_x = 96;
    if (dpi_y <= 0)
        dpi_y = 96;
    return ScreenSize{GetSystemMetrics(SM_CXSCREEN) * kTwipsPerInch / dpi_x,
                      GetSystemMetrics(SM_CYSCREEN) * kTwipsPerInch / dpi_y};
}

} // namespace vk::platform::win32
