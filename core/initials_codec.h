// The initials file's content: a double quote, the initials, a double quote, CR LF.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vk::initials_codec {

inline constexpr int kMaxInitials = 4;
// Far above the few bytes of initials: a larger file is not an initials file.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The content without its first character and its last three; nothing for fewer than four characters.
// Counted in characters of the UTF-8 text.
std::optional<std::string> read(std::string_view content);
std::string format(std::string_view initials);
// At most `count` characters.
std::string cut(std::string_view text, int count);

} // namespace vk::initials_codec
