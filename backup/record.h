// The record step of a run, after a complete backup: its record beside it, written last.
#pragma once
#include "backup/catalog.h"
#include "backup/name.h"
#include "backup/walk.h"
#include "core/backup_record.h"
#include "platform/system.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

// What the record of a backup holds beyond the stick and the time.
struct Content {
    Tally tally;                 // what the backup copied, from the walk that verify compared it with
    std::uint64_t newest = 0;    // the latest last-write time of a file in the backup as verify found it
    std::string manifest_sha256; // of the manifest beside the record; empty when none could be written
    std::optional<backup_record::Record::Linking> linking{}; // set when unchanged files were linked
    std::vector<std::string> empty_folders{};                // as `empty_folders` gives them
};

// The folders of the walk that hold nothing, as the record names them (below the root with '/', sorted): what the
// inspection compares the backup's folders with. None when some name cannot stand on a line of its own, or when their
// names would take more than half of what a record may hold; the inspection then knows them by their number.
std::vector<std::string> empty_folders(const std::vector<Node>& copied);

struct Recorded {
    bool written = false;       // the record was written and reads back
    std::uint64_t sequence = 0; // its sequence among the stick's backups there
    // The stick's backups beside it, the new one among them once written: what keeping chooses from.
    Catalog catalog;
};

// Writes the record of the complete backup at `destination` of the stick `stick` with `identity`: its sequence
// one more than the stick's highest there.
Recorded record(const platform::System& system, const Destination& destination, const FoundDrive& stick,
                const std::string& identity, const Content& content);

} // namespace vk::backup
