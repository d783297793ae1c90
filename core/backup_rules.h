// What a backup copies and whether it can be written: entries left out, path lengths, FAT's file size, free space.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::backup_rules {

// The program's folder on every backup drive; where backups of the stick onto itself land.
inline constexpr std::string_view kBackupFolder = "+Vemokeep";

// Root entries that a backup never copies: the system's own folders, and the backups when the stick is
// its own target (copying them would copy the backup into itself).
bool left_out(std::string_view root_name, bool onto_stick);

// The shell's copy has no long-path support: a file path must stay below MAX_PATH (260 with its NUL),
// a folder path below 248, which leaves room for an 8.3 name inside it.
inline constexpr std::size_t kMaxFilePath = 259;
inline constexpr std::size_t kMaxFolderPath = 247;
bool path_fits(std::size_t units, bool folder);

// The path of an entry in the backup: the backup folder, a backslash and the entry's path below the root.
std::size_t backup_path_length(std::string_view backup_folder, std::string_view relative);

// FAT in any of its widths (FAT, FAT12, FAT16, FAT32).
bool fat(std::string_view file_system);

// FAT and FAT32 hold files below 4 GiB only.
inline constexpr std::uint64_t kFatFileLimit = std::uint64_t{1} << 32;
bool too_big_for(std::string_view file_system, std::uint64_t size);

// How far a copy's last-write time may lie from the original's on that file system, in FILETIME ticks
// (100 ns): FAT keeps even seconds; exFAT 10 ms; NTFS and ReFS the time itself. A file system not known
// here is granted FAT's 2 s, as network drives and others may round as coarsely.
std::uint64_t time_granularity(std::string_view file_system);
bool same_time(std::uint64_t original, std::uint64_t copy, std::string_view file_system);

// FAT keeps local time, so a change of daylight saving moves every time read from it by exactly one hour:
// whether two times of a FAT volume lie an hour apart, either way, within what it keeps of a time. Never on
// another file system (exFAT keeps the offset from UTC with each time).
bool an_hour_apart_on_fat(std::uint64_t earlier_read, std::uint64_t now_read, std::string_view file_system);

bool fits_free_space(std::uint64_t needed, std::uint64_t free_bytes);

} // namespace vk::backup_rules
