// The drive list and volumes from the configured drive map, in letter order.
#include "core/text.h"
#include "platform/posix/services.h"
#include <sys/statvfs.h>

namespace vk::platform::posix {

PosixDrives::PosixDrives(const Config& config)
    : folders_(config.drives), volumes_(config.volumes), labels_(config.labels), removable_(config.removable) {
    const std::string& cwd = config.working_directory;
    if (cwd.size() >= 2 && cwd[1] == ':')
        current_ = text::ascii_lower(cwd[0]);
}

std::vector<char> PosixDrives::letters() {
    std::vector<char> letters;
    for (const auto& entry : folders_)
        letters.push_back(entry.first);
    return letters;
}

bool PosixDrives::fixed(char letter) {
    letter = text::ascii_lower(letter);
    return folders_.contains(letter) && !removable_.contains(letter);
}

std::string PosixDrives::label(char letter) {
    letter = text::ascii_lower(letter);
    const auto found = labels_.find(letter);
    return found == labels_.end() || !folders_.contains(letter) ? std::string() : found->second;
}

Volume PosixDrives::volume(char letter) {
    letter = text::ascii_lower(letter);
    const auto folder = folders_.find(letter);
    if (folder == folders_.end())
        return {};
    if (const auto given = volumes_.find(letter); given != volumes_.end())
        return given->second;
    Volume volume;
    struct statvfs stats {};
    if (statvfs(folder->second.c_str(), &stats) != 0)
        return volume;
    volume.ready = true;
    volume.label = label(letter);
    volume.serial = 0x5EA10000u | static_cast<unsigned char>(letter);
    volume.file_system = "NTFS";
    volume.free_bytes = static_cast<std::uint64_t>(stats.f_bavail) * stats.f_frsize;
    volume.total_bytes = static_cast<std::uint64_t>(stats.f_blocks) * stats.f_frsize;
    return volume;
}

} // namespace vk::platform::posix
