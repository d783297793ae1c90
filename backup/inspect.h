// Inspecting a backup years later: one of the stick's backups (backup/catalog.h) held against its manifest. Reads
// only; nothing here writes.
#pragma once
#include "backup/catalog.h"
#include "platform/system.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vk::backup {

struct Inspection {
    unsigned intact = 0; // files found with the manifest's digest
    // Paths below the folder with '/', in path order; a folder's ends in '/'. A junction, mount point or link
    // where the backup holds a folder is changed, one elsewhere added; neither is walked into.
    std::vector<std::string> missing{}, changed{}, added{};
    // Of a record that counts its empty folders without naming them: how many fewer, or more, folders holding
    // none of the manifest's files were found than it counts.
    std::uint64_t unnamed_missing = 0, unnamed_added = 0;
    bool stopped = false;          // `progress` said stop: nothing is known
    bool damaged_manifest = false; // not the bytes the record hashed, or not this folder's manifest
    bool no_manifest = false;      // the record names none, or it is not there
    bool linked = false;           // the backup folder is itself a junction or link: not walked, nothing known
    std::string unreadable{};      // set: this file (or folder) could not be read, the inspection ended
};

// Reads the manifest beside the backup in `parent` ("d:\+Vemokeep"), checks its SHA-256 against the record, then hashes
// every file of the folder and compares; compares its folders with those the manifest's paths and the record's empty
// folders make. `progress` hears the bytes hashed of all the files' bytes as the walk found them, before the first
// file, about every 50 ms while the files are hashed on a few workers, and once all are read; when it says false the
// inspection stops. It is called on the calling thread, which may itself be off the window's thread: the inspection
// uses only the listing and reading of files and the hashing service.
Inspection inspect_backup(const platform::System& system, const std::string& parent, const KnownBackup& backup,
                          const std::function<bool(std::uint64_t done, std::uint64_t total)>& progress);

} // namespace vk::backup
