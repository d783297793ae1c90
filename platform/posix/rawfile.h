// Whole-file reads and writes of bytes on Linux paths.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::platform::posix {

// vk::Error when the file cannot be opened or read, is not a regular file (a FIFO would block), or holds more
// than `limit` bytes; nothing past the limit is read.
std::string read_bytes(const std::string& native, std::size_t limit);
// Creates or replaces the file; vk::Error on failure.
void write_bytes(const std::string& native, std::string_view bytes);

} // namespace vk::platform::posix
