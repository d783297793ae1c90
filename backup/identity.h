// Before the walk of a run: the stick's identity, which tells its backups apart from any other stick's.
#pragma once
#include "platform/drives.h"
#include "platform/system.h"
#include <string>

namespace vk::backup {

// The stick's identity from its file below the program's folder; made anew, and written there, when there is
// none or it was made for another volume serial (the files were copied onto another stick). Empty when
// none can be kept (a write-protected stick, no random bytes): then no backup is known as this stick's.
std::string stick_identity(const platform::System& system, const platform::Volume& stick);

// The identity the stick has now, read and never made: empty when it has none for this volume serial.
std::string known_identity(const platform::System& system, const platform::Volume& stick);

} // namespace vk::backup
