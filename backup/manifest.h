// The manifest step of a run, after a complete backup: every copied file read back from the backup and hashed, on a
// worker thread while the window answers, for the manifest beside the record.
#pragma once
#include "backup/name.h"
#include "backup/walk.h"
#include "core/backup_record.h"
#include "core/manifest.h"
#include "platform/system.h"
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

struct Hashed {
    std::vector<manifest::Entry> entries; // every file of the walk, as the backup holds it
    bool stopped = false;                 // a close was asked for: nothing is known
    std::string unreadable;               // set: this file of the backup could not be read
};

// Hashes the walk's files in the backup at `destination` on a few worker threads. Meanwhile `answer` runs on the
// calling thread with how far it is (0 to 100) about every tick; when it says false the hashing stops. The
// files in `known` (manifest path to digest, as hex: the links to an earlier backup) are taken as they are.
Hashed hash_backup(platform::Hashing& hashing, const Walk& walk, const Destination& destination,
                   const std::function<bool(unsigned percent)>& answer,
                   const std::map<std::string, std::string>& known = {});

// Writes the manifest beside the backup's record; the SHA-256 of its bytes (hex) for the record, or nothing
// when it could not be written and read back.
std::optional<std::string> write_manifest(const platform::System& system, const Destination& destination,
                                          const std::vector<manifest::Entry>& entries);

// The manifest beside a backup as its record names it, read back with the SHA-256 the record carries; when it
// cannot be had, why. Reads nothing but the listing of `parent` and the manifest.
struct RecordedManifest {
    std::optional<std::vector<manifest::Entry>> entries; // set when it reads back as the record says
    bool missing = false;   // the record names none, or no file of that exact name is there
    std::string unreadable; // set: this folder or file could not be read
    // None of the three: damaged (another name than its folder's, too large for its record, or edited).
};
RecordedManifest read_recorded_manifest(const platform::System& system, const std::string& parent,
                                        const backup_record::Record& record);

} // namespace vk::backup
