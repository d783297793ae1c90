// The drive list from the configured drive map, in letter order.
#include "platform/posix/services.h"
#include <cctype>

namespace vk::platform::posix {

PosixDrives::PosixDrives(const std::map<char, std::string>& drives, std::map<char, std::string> labels,
                         const std::string& working_directory) {
    for (const auto& [letter, folder] : drives)
        drives_.push_back({letter, labels[letter]});
    if (working_directory.size() >= 2 && working_directory[1] == ':')
        current_ = static_cast<char>(std::tolower(static_cast<unsigned char>(working_directory[0])));
}

} // namespace vk::platform::posix
