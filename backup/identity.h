// The identity step of a run, before the walk: the stick's identity, which tells its backups apart from any other
// stick's.
#pragma once
#include "backup/name.h"
#include "platform/drives.h"
#include "platform/system.h"
#include <cstdint>
#include <string>

namespace vk::backup {

// The stick's identity from its file below the program's folder; made anew, and written there, when there is
// none or it was made for another volume serial (the files were copied onto another stick). Empty when
// none can be kept (a write-protected stick, no random bytes): then no backup is known as this stick's.
std::string stick_identity(const platform::System& system, const platform::Volume& stick);

// The stick's identity for a backup onto `target`: as stick_identity, but made anew when the target holds a later
// backup of it than the stick's own note of its last one there (note_last_backup): a copy of the stick, written from
// one image, made that one. From then on each stick knows only its own backups. Without a note for the target the
// identity stays.
std::string stick_identity_for(const platform::System& system, const FoundDrive& stick, const FoundDrive& target);

// After a backup's record: the stick notes the sequence of its last backup on `target` for `identity`.
void note_last_backup(const platform::System& system, const FoundDrive& target, const std::string& identity,
                      std::uint64_t sequence);

} // namespace vk::backup
