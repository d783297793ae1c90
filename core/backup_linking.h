// Which stick files a repeat backup may share with the stick's last complete backup rather than copy again.
#pragma once
#include <cstdint>
#include <string_view>

namespace vk::backup_linking {

// The stick's file and the earlier backup's copy of it, as listed: size and last-write time (FILETIME ticks).
struct Seen {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
};

// Whether the stick's file still is the copy: the same size, and the same last-write time within what the
// target keeps of a time. A FAT stick stores local time, so a change of daylight saving moves each of its
// times by exactly one hour: that counts as the same time too.
bool unchanged(const Seen& stick, const Seen& copy, std::string_view stick_file_system,
               std::string_view target_file_system);

} // namespace vk::backup_linking
