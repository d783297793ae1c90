// Whole-file reads and writes of bytes on Linux paths.
#pragma once
#include "platform/posix/handles.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::platform::posix {

// vk::Error when the file cannot be opened or read, is not a regular file (a FIFO would block), or holds more
// than `limit` bytes; nothing past the limit is read.
// The file opened for reading, refused (vk::Error) when it is no regular file; never waits on a FIFO's writer.
// `size` gets its size.
Fd open_regular(const std::string& native, std::uint64_t& size);

std::string read_bytes(const std::string& native, std::size_t limit);
// Creates or replaces the file; vk::Error on failure.
void write_bytes(const std::string& native, std::string_view bytes);

} // namespace vk::platform::posix
