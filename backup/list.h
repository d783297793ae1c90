// The walk step of a run, for the shell: the stick walked once, and the from-list of its root entries as the shell's
// ANSI entry point will read them, each resolving to that entry alone.
#pragma once
#include "backup/reason.h"
#include "backup/walk.h"
#include "platform/system.h"
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

struct Stick {
    std::string root; // "e:\"
    Walk walk;
    std::string source;            // the from-list: fully qualified items separated by NULs
    std::optional<Reason> refusal; // set: the stick cannot be backed up as it is
};

// The walk and the from-list; the refusal when a folder cannot be read, nothing is there to copy, two names
// differ only in case, or a root name cannot be given to the shell.
Stick list_stick(platform::System& system, const Drive& stick, bool onto_stick, const Between& between);

// Onto the stick itself, the backup folder made in its root is one more entry that a pattern must not
// match: the from-list is chosen again from the root as the shell will find it.
std::optional<Reason> relist_source(platform::System& system, Stick& stick, bool onto_stick);

} // namespace vk::backup
