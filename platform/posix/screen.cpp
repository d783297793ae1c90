// A fixed screen for the headless build: 1024 x 768 pixels at 96 dpi.
#include "platform/posix/services.h"

namespace vk::platform::posix {

ScreenSize PosixScreen::size_twips() {
    constexpr double twips_per_pixel = 1440.0 / 96;
    return {1024 * twips_per_pixel, 768 * twips_per_pixel};
}

} // namespace vk::platform::posix
