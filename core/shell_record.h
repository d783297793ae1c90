// The words of the shell's file operation that this program uses, without the system's headers: the operations,
// the flags and the path lists closed as the shell reads them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::shell_record {

inline constexpr std::uint32_t kCopy = 2;                // FO_COPY
inline constexpr std::uint32_t kDelete = 3;              // FO_DELETE
inline constexpr std::uint16_t kMultiDestFiles = 0x0001; // the to-list names each item's own destination
inline constexpr std::uint16_t kSilent = 0x0004;
inline constexpr std::uint16_t kNoConfirmation = 0x0010;
inline constexpr std::uint16_t kAllowUndo = 0x0040;
inline constexpr std::uint16_t kWantNukeWarning = 0x4000;

// One path closed for the shell: the from-list gets three extra NULs, the to-list two (the string's own
// terminator adds one more when it is handed over as a C string).
std::string from_list(std::string_view source);
std::string to_list(std::string_view dest);

} // namespace vk::shell_record
