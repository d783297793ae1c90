// The shell's file-operation record for the 32-bit target: flag word, path lists and the packed image.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vk::shell_record {

// The operations and flags of the shell's file operation that this program uses.
inline constexpr std::uint32_t kCopy = 2;   // FO_COPY
inline constexpr std::uint32_t kDelete = 3; // FO_DELETE
inline constexpr std::uint16_t kSilent = 0x0004;
inline constexpr std::uint16_t kNoConfirmation = 0x0010;
inline constexpr std::uint16_t kAllowUndo = 0x0040;
inline constexpr std::uint16_t kWantNukeWarning = 0x4000;

inline constexpr std::size_t kAlignedSize = 32;
inline constexpr std::size_t kPackedSize = 30;
inline constexpr std::size_t kPackedAbortedOffset = 18;

using Image = std::array<std::uint8_t, kAlignedSize>;

// A plain memory move, as RtlMoveMemory does it (overlapping ranges allowed).
using Mover = std::function<void(void* dest, const void* source, std::size_t length)>;

// The record's fields as the 32-bit shell sees them: handles and pointers are 32-bit values.
struct Fields {
    std::uint32_t hwnd = 0;
    std::uint32_t func = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint16_t flags = 0;
    std::uint32_t any_aborted = 0;
    std::uint32_t name_mappings = 0;
    std::uint32_t progress_title = 0;
};

std::uint16_t flag_word(bool abfrage_is_false, bool sichtbar_is_false);

// One path closed for the shell: the from-list gets three extra NULs, the to-list two (the string's own
// terminator adds one more when it is handed over as a C string).
std::string from_list(std::string_view source);
std::string to_list(std::string_view dest);

// The record with natural 4-byte alignment, little-endian, gap bytes zero.
Image aligned_image(const Fields& fields);

// Turns the aligned image in `buffer` into the packed one with a single move of bytes 20..31 to 18..29;
// bytes 30 and 31 keep what they held.
void pack(Image& buffer, const Mover& move);

// fAnyOperationsAborted as the shell left it in a packed image.
bool packed_aborted(const Image& packed);

} // namespace vk::shell_record
