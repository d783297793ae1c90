// The drive list and volumes from the configured drive map, in letter order.
#include "platform/posix/services.h"
#include <sys/statvfs.h>

namespace vk::platform::posix {

PosixDrives::PosixDrives(const Config& config)
    : folders_(config.drives), volumes_(config.volumes), labels_(config.labels), removable_(config.removable) {
    if (const auto drive = Drive::of(config.working_directory))
        current_ = *drive;
}

std::vector<Drive> PosixDrives::list() {
    std::vector<Drive> drives;
    for (const auto& entry : folders_)
        if (const auto drive = Drive::of(entry.first))
            drives.push_back(*drive);
    return drives;
}

bool PosixDrives::fixed(const Drive& drive) {
    return folders_.contains(drive.letter()) && !removable_.contains(drive.letter());
}

std::string PosixDrives::label(const Drive& drive) {
    const auto found = labels_.find(drive.letter());
    return found == labels_.end() || !folders_.contains(drive.letter()) ? std::string() : found->second;
}

Volume PosixDrives::volume(const Drive& drive) {
    const char letter = drive.letter();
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
    volume.label = label(drive);
    volume.serial = 0x5EA10000u | static_cast<unsigned char>(letter);
    volume.file_system = "NTFS";
    volume.free_bytes = static_cast<std::uint64_t>(stats.f_bavail) * stats.f_frsize;
    volume.total_bytes = static_cast<std::uint64_t>(stats.f_blocks) * stats.f_frsize;
    return volume;
}

} // namespace vk::platform::posix
