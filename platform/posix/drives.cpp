// The drive list from the configured drive map, in letter order.
#include "platform/posix/services.h"

namespace vk::platform::posix {

PosixDrives::PosixDrives(const std::map<char, std::string>& drives, std::map<char, std::string> labels) {
    for (const auto& [letter, folder] : drives)
        drives_.push_back({letter, labels[letter]});
}

} // namespace vk::platform::posix
