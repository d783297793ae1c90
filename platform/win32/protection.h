// A file's data denied to writing for everyone, under every name it has: the deny entry that shared backup files
// carry, set and looked for through a handle the caller opened.
#pragma once
#include <windows.h>

namespace vk::platform::win32 {

// Whether the file's access list holds that entry; false also when the list cannot be read (READ_CONTROL).
bool denies_writing(HANDLE file);

// Puts the entry in front of the file's explicit ones (the handle needs READ_CONTROL and WRITE_DAC); false when
// it could not be set.
bool deny_writing(HANDLE file);

// Takes every such entry out of the file's explicit ones (READ_CONTROL and WRITE_DAC); true when none is left.
bool allow_writing(HANDLE file);

} // namespace vk::platform::win32
