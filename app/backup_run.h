// The steps of a backup run, each a small function over the system's services: name the folder, list the
// stick, check, make the folder, (the shell's copy), check what arrived. Hauptform runs them in order.
#pragma once
#include "app/backup_check.h"
#include "app/backup_reason.h"
#include "app/backup_walk.h"
#include "platform/clock.h"
#include "platform/system.h"
#include <cstdint>
#include <optional>
#include <string>

namespace vk::app {

// The root of the drive the program runs from ("e:\"); empty when its folder has no drive letter.
std::string stick_root(platform::Files& files);

// Whether the drive value ("d:") names the drive of `root`.
bool same_drive(const std::string& drive, const std::string& root);

// Step 1: the first free folder name; nothing when the probes kept failing.
std::optional<std::string> name_backup(platform::Files& files, const std::string& drive, const platform::Date& today,
                                       const std::string& initials);

struct Stick {
    std::string root; // "e:\"
    Walk walk;
    std::string source;            // the from-list: fully qualified items separated by NULs
    std::optional<Reason> refusal; // set: the stick cannot be backed up as it is
};

// Step 2: the stick walked once, and the from-list of its root entries as the shell's ANSI entry point
// will read them.
Stick list_stick(platform::System& system, const std::string& root, bool onto_stick, const Between& between);

// The from-list for the root entries given; the refusal names the first entry no list can pass on.
std::optional<Reason> choose_source(platform::System& system, Stick& stick,
                                    const std::vector<platform::FolderEntry>& root, bool onto_stick);

// Onto the stick itself, the backup folder made in its root is one more entry that a pattern must not
// match: the from-list is chosen again from the root as the shell will find it.
std::optional<Reason> relist_source(platform::System& system, Stick& stick, bool onto_stick);

// The folder made before the copy, so that every item, a single one too, lands inside it.
std::optional<Reason> make_backup_folder(platform::Files& files, const std::string& folder, const std::string& drive);

// What the list of entries that did not arrive says, in the language of the run.
struct IncompleteTexts {
    const char* file_name; // in the backup folder
    const char* heading;   // followed by the stick's root
    const char* missing;
    const char* other_kind;
    const char* other_size;
    const char* changed;
};

struct Verdict {
    Reason reason;
    std::uint64_t newest = 0; // the latest last-write time of a file in the backup, for its record
};

// Step 5: every entry of the walk arrived as the same kind, size and last-write time, and the shell reported
// success; otherwise the reason, and a list of what did not arrive in the backup folder. `file_system` is
// the target's, which decides how closely a copy keeps a time.
Verdict verify_backup(platform::Files& files, const Stick& stick, const std::string& folder, bool copy_succeeded,
                      const std::string& drive, std::string_view file_system, const IncompleteTexts& texts,
                      const Between& between);

} // namespace vk::app
