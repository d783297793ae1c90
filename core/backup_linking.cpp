// The rule of what a repeat backup links.
#include "core/backup_linking.h"
#include "core/backup_rules.h"

namespace vk::backup_linking {

bool looks_unchanged(const Seen& stick, const Seen& copy, std::string_view stick_file_system,
                     std::string_view target_file_system, bool copy_protected) {
    if (stick.size != copy.size || stick.hidden != copy.hidden || stick.system != copy.system)
        return false;
    if (stick.readonly != copy.readonly && !(copy_protected && copy.readonly))
        return false;
    if (backup_rules::same_time(stick.modified, copy.modified, target_file_system))
        return true;
    // exFAT keeps the offset from UTC with each time: only FAT's local times move.
    constexpr std::uint64_t kHour = 3600ull * 10'000'000;
    if (!backup_rules::fat(stick_file_system))
        return false;
    const std::uint64_t apart =
        stick.modified > copy.modified ? stick.modified - copy.modified : copy.modified - stick.modified;
    const std::uint64_t off = apart > kHour ? apart - kHour : kHour - apart;
    return off <= backup_rules::time_granularity(target_file_system);
}

} // namespace vk::backup_linking
