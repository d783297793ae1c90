// Which stick files a repeat backup may share with the stick's last complete backup rather than copy again.
#pragma once
#include <cstdint>
#include <string_view>

namespace vk::backup_linking {

// The stick's file and the earlier backup's copy of it, as listed: size, last-write time (FILETIME ticks) and the
// attributes a copy carries.
struct Seen {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    bool hidden = false, system = false, readonly = false;
};

// Whether the stick's file looks as the copy does, so that it may be shared once its content is found the same:
// the same size and attributes, and the same last-write time within what the target keeps of a time. A FAT stick
// stores local time, so a change of daylight saving moves each of its times by exactly one hour: that counts as
// the same time too. A copy the earlier backup protected (`copy_protected`) may show read-only where the stick's
// file is not, as systems that keep the protection in the permission bits show it.
bool looks_unchanged(const Seen& stick, const Seen& copy, std::string_view stick_file_system,
                     std::string_view target_file_system, bool copy_protected);

} // namespace vk::backup_linking
