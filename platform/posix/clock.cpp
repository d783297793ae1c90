// Today's local date.
#include "platform/posix/services.h"
#include <ctime>

namespace vk::platform::posix {

Date PosixClock::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace vk::platform::posix
