// The backup's rules on names, lengths and sizes.
#include "core/backup_rules.h"
#include "core/text.h"
#include "core/utf8.h"

namespace vk::backup_rules {

bool left_out(std::string_view root_name, bool onto_stick) {
    return text::same_ascii_nocase(root_name, "System Volume Information") ||
           text::same_ascii_nocase(root_name, "$RECYCLE.BIN") ||
           (onto_stick && text::same_ascii_nocase(root_name, kBackupFolder));
}

bool path_fits(std::size_t units, bool folder) {
    return units <= (folder ? kMaxFolderPath : kMaxFilePath);
}

std::size_t backup_path_length(std::string_view backup_folder, std::string_view relative) {
    return utf8::utf16_length(backup_folder) + 1 + utf8::utf16_length(relative);
}

bool fat(std::string_view file_system) {
    return text::same_ascii_nocase(file_system, "FAT") || text::same_ascii_nocase(file_system, "FAT32") ||
           text::same_ascii_nocase(file_system, "FAT16") || text::same_ascii_nocase(file_system, "FAT12");
}

bool too_big_for(std::string_view file_system, std::uint64_t size) {
    return fat(file_system) && size >= kFatFileLimit;
}

std::uint64_t time_granularity(std::string_view file_system) {
    constexpr std::uint64_t kSecond = 10'000'000;
    if (text::same_ascii_nocase(file_system, "NTFS") || text::same_ascii_nocase(file_system, "ReFS"))
        return 0;
    if (text::same_ascii_nocase(file_system, "exFAT"))
        return kSecond / 100;
    return 2 * kSecond;
}

bool same_time(std::uint64_t original, std::uint64_t copy, std::string_view file_system) {
    const std::uint64_t apart = original > copy ? original - copy : copy - original;
    return apart <= time_granularity(file_system);
}

bool an_hour_apart_on_fat(std::uint64_t earlier_read, std::uint64_t now_read, std::string_view file_system) {
    constexpr std::uint64_t kHour = 3600ull * 10'000'000;
    if (!fat(file_system))
        return false;
    const std::uint64_t apart = earlier_read > now_read ? earlier_read - now_read : now_read - earlier_read;
    const std::uint64_t off = apart > kHour ? apart - kHour : kHour - apart;
    return off <= time_granularity(file_system);
}

bool fits_free_space(std::uint64_t needed, std::uint64_t free_bytes) {
    return needed <= free_bytes;
}

} // namespace vk::backup_rules
