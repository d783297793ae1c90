// The copy step of a run: the shell's own copy of the stick into the backup folder, with its progress window and undo.
#pragma once
#include "backup/name.h"
#include "platform/shell.h"
#include <cstdint>
#include <string>

namespace vk::backup {

// Whether the shell reported success; `owner` is the window that owns the shell's dialogs.
bool copy(platform::Shell& shell, std::uintptr_t owner, const std::string& source, const Destination& destination);

} // namespace vk::backup
