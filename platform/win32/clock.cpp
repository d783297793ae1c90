// Today's date from the local clock.
#include "platform/win32/services.h"
#include <windows.h>

namespace vk::platform::win32 {

Date Win32Clock::today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Date{now.wYear, now.wMonth, now.wDay};
}

} // namespace vk::platform::win32
