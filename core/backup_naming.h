// Backup folder names: date stamp, initials, running number, and the choice of the first free name.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vk::naming {

// yyyy-mm-dd.
std::string date_stamp(int year, int month, int day);

// Initials as they may stand in a folder name: every character a Windows file name cannot hold
// (\ / : * ? " < > | and control characters) becomes "_", so initials can never point elsewhere; trailing
// blanks and dots are left out, as Windows leaves them out of the name it stores.
std::string path_safe(std::string_view initials);

std::string base_name(std::string_view drive, std::string_view stamp);
std::string initials_name(std::string_view base, std::string_view initials);
std::string numbered_name(std::string_view base, std::string_view initials, unsigned long number);

// Answers whether an entry of exactly that path exists; throws vk::Error when it cannot tell.
using Probe = std::function<bool(const std::string& path)>;

// A probe that fails counts as existing, so an earlier backup is never copied into.
inline constexpr unsigned kMaxFailedProbes = 1000;

// The folder of a run's backups on a drive ("d:" -> "d:\+Vemokeep").
std::string parent_folder(std::string_view drive);

// The first free folder name in `parent` ("+Vemokeep_2024-03-09_AB_1"), or nothing when the probes kept failing.
std::optional<std::string> choose_name(std::string_view parent, std::string_view stamp, std::string_view initials,
                                       const Probe& probe);

// The destination of a run, or nothing when the probes kept failing.
std::optional<std::string> choose_destination(std::string_view drive, std::string_view stamp, std::string_view initials,
                                              const Probe& probe);

} // namespace vk::naming
