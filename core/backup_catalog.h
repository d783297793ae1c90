// Which of a target's backups are a stick's, in what order, and whether one still holds what its record says: the
// rules of the stick's catalog, without the disk.
#pragma once
#include "core/backup_record.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup_catalog {

// A folder in the target's +Vemokeep and the text of the record named exactly after it, if there is one.
struct Candidate {
    std::string folder;
    std::optional<std::string> record;
    bool reparse = false; // the folder is a junction or mount point: its content may be anything's
};

// A stick as its backups name it.
struct StickKey {
    std::string identity; // empty: the stick has none, so no backup is known as its own
    std::uint32_t serial = 0;
};

// The candidate's record when it is this stick's: valid, naming exactly that folder (a folder whose name
// differs only in case is not its folder), carrying this stick's identity and serial.
std::optional<backup_record::Record> own_record(const Candidate& candidate, const StickKey& stick);

// One of the stick's backups.
struct KnownBackup {
    std::string folder; // its name in the target's +Vemokeep
    backup_record::Record record;
    bool reparse = false; // a junction or mount point: what it shows is not known to be the backup's
};

// Whether `a` is newer than `b`: the higher sequence, whatever the clocks said; of one sequence, the folder whose
// name sorts later.
bool newer(const KnownBackup& a, const KnownBackup& b);

// The stick's backups among the candidates, newest first.
std::vector<KnownBackup> own_backups(const std::vector<Candidate>& candidates, const StickKey& stick);

// The sequence number of the stick's next record there: one more than the highest of `newest_first`.
std::uint64_t next_sequence(const std::vector<KnownBackup>& newest_first);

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

} // namespace vk::backup_catalog
