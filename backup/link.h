// With "link unchanged files": what a repeat backup shares with the stick's last sound backup on the target, each
// such file a hard link to that backup's copy, and what it copies. Content decides: a file is shared only when
// the stick's file, the earlier copy and the earlier manifest agree, all read in this run.
#pragma once
#include "backup/catalog.h"
#include "backup/name.h"
#include "backup/reason.h"
#include "backup/walk.h"
#include "core/backup_record.h"
#include "platform/system.h"
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

// The newest of the stick's earlier backups beside `destination` that is sound: still as its record says, as
// walked now, with a manifest that reads back with the SHA-256 its record names and holds every file the walk
// found. Nothing when there is none. Reads only the target, so it can go on while the stick is walked.
struct Earlier {
    std::string path; // "d:\+Vemokeep\+Vemokeep_2024-03-08"
    backup_record::Record record;
    std::vector<Node> tree;
    std::map<std::string, std::string> digests; // its manifest: manifest path ("a/b.txt") to hex
};
std::optional<Earlier> earlier_backup(const platform::System& system, const Destination& destination,
                                      const StickKey& stick, const FoundDrive& target);

struct Linking {
    struct File {
        std::string path; // below the stick's root, "a\\b.txt"
        std::uint64_t size = 0;
        std::uint64_t earlier_modified = 0; // the earlier copy's last-write time, which a link to it shows
    };
    std::string earlier_path;              // the earlier backup's folder ("d:\+Vemokeep\+Vemokeep_2024-03-08")
    std::vector<std::string> folder_paths; // every folder of the walk below the stick's root, each after its own
    std::vector<File> linked;              // the files to share with the earlier backup (planned, then confirmed)
    std::vector<File> copied;              // the files the shell copies
    // The linked files' digests as read in this run, by manifest path ("a/b.txt").
    std::map<std::string, std::string> digests;
    // Earlier copies that read other than the earlier manifest (or not at all): copied anew.
    std::uint64_t earlier_changed = 0;
    static std::uint64_t bytes(const std::vector<File>& files);
};

// The files of the walk that look as their earlier copies do (size, time, attributes: backup_linking) and are in
// the earlier manifest; the rest are copied. Nothing when some path is one the shell's ANSI entry point cannot
// be given.
std::optional<Linking> plan_links(platform::Shell& shell, const Walk& walk, const Earlier& earlier,
                                  const FoundDrive& stick, const FoundDrive& target);

// Reads each planned link's stick file and earlier copy on the workers, the copy through a handle that checks its
// protection and sets it where missing; only a file whose two digests and the earlier manifest's agree, and whose
// copy is protected, stays linked, with its digest kept. Meanwhile `answer` runs on the calling thread with how
// far it is (0 to 100); false when it said stop.
bool compare_contents(platform::Hashing& hashing, Linking& linking, const Earlier& earlier, const FoundDrive& stick,
                      const std::function<bool(unsigned percent)>& answer);

// Makes every folder of the new backup and each link; a file whose link fails (FAT or exFAT, its most links,
// another volume) moves to the copied ones, which must then still fit the target's free space. The refusal: the
// folder that could not be made, no space for the copies, or a stop that `between` asked for.
std::optional<Reason> make_links(platform::System& system, Linking& linking, const Destination& destination,
                                 const Between& between);

// The walk as the new backup holds it: each linked file with its earlier copy's time (a FAT stick's times move by
// an hour with daylight saving), every copied one as the stick has it.
Walk as_linked(const Walk& walk, const Linking& linking);

// The shell's copy of the copied files, each from the stick to its place in the backup, in one call; true
// at once when there is nothing to copy.
bool copy_changed(platform::Shell& shell, std::uintptr_t owner, const Linking& linking, const FoundDrive& stick,
                  const Destination& destination);

// The protect step, once verified, with linking asked for: every file the run copied (each of the walk's when nothing
// was linked) protected against writing as the linked ones are, so that a later backup may share any of it. What the
// record says of it: how many files are links, how many copies, how many protected (each linked one was looked at, and
// set where missing, as its copy was read). Nothing on a stop that `between` asked for.
std::optional<backup_record::Record::Linking> protect_copies(platform::Files& files,
                                                             const std::optional<Linking>& linking, const Walk& walk,
                                                             const Destination& destination, const Between& between);

} // namespace vk::backup
