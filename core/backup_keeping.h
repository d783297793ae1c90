// Which older backups of a stick go when only its last N are kept.
#pragma once
#include "core/backup_record.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup_keeping {

// A folder in the target's +Vemokeep and the text of the record named exactly after it, if there is one.
struct Candidate {
    std::string folder;
    std::optional<std::string> record;
    bool reparse = false; // the folder is a junction or mount point: its content may be anything's
};

struct Stick {
    std::string identity; // empty: the stick has none, so no backup is known as its own
    std::uint32_t serial = 0;
};

// The candidate's record when it is this stick's: valid, naming exactly that folder (a folder whose name
// differs only in case is not its folder), carrying this stick's identity and serial.
std::optional<backup_record::Record> own_record(const Candidate& candidate, const Stick& stick);

// The sequence number of the stick's next record on this target: one more than the highest of its records.
std::uint64_t next_sequence(const std::vector<Candidate>& candidates, const Stick& stick);

struct Due {
    std::string folder;
    backup_record::Record record;
    bool reparse = false; // stays: what it shows is not known to be the backup's
};

// The stick's recorded backups beyond the `keep` newest, oldest first by sequence (the clock is never asked),
// the new backup counted among the kept and never chosen. Nothing when `keep` is 0
// (keep all) or when the new backup has no record of this stick.
std::vector<Due> to_prune(const std::vector<Candidate>& candidates, const Stick& stick, std::string_view new_folder,
                          unsigned keep);

// What a walk of a backup folder found, to hold against its record.
struct Found {
    std::uint64_t files = 0, folders = 0, bytes = 0;
    std::uint64_t newest = 0; // latest last-write time of a file
    bool reparse = false;     // a junction, mount point or link somewhere inside
};

// Whether the folder holds exactly what its record says: nothing added, removed or rewritten since, and no
// reparse point, through which a delete could reach what is not the backup's. On a FAT target (`file_system`,
// as the system names it) the newest time may also lie exactly an hour from the record's: FAT keeps local time,
// which a change of daylight saving moves for every file at once.
bool unchanged(const backup_record::Record& record, const Found& found, std::string_view file_system);

} // namespace vk::backup_keeping
