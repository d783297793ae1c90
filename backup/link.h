// With "link unchanged files": what a repeat backup shares with the stick's last complete backup on the target,
// each such file a hard link to that backup's copy, and what it copies.
#pragma once
#include "backup/name.h"
#include "backup/walk.h"
#include "core/backup_keeping.h"
#include "core/backup_record.h"
#include "platform/system.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup {

struct Linking {
    struct File {
        std::string path; // below the stick's root, "a\\b.txt"
        std::uint64_t size = 0;
    };
    std::string earlier; // the earlier backup's folder ("d:\+Vemokeep\+Vemokeep_2024-03-08")
    // Its record says every file of it is protected against writing: what is shared needs no protecting again.
    bool earlier_protected = false;
    std::vector<std::string> folders; // every folder of the walk below the stick's root, each after its own
    std::vector<File> linked;         // the files shared with the earlier backup
    std::vector<File> copied;         // the files the shell copies
    // The earlier manifest's digests of the linked files, by manifest path ("a/b.txt"); empty when it had none
    // that reads back as its record says.
    std::map<std::string, std::string> digests;
    static std::uint64_t bytes(const std::vector<File>& files);
};

// The newest of the stick's earlier backups beside `destination` that is still as its record says, as walked
// now, with its manifest's digests (manifest path to hex; empty when the manifest does not read back as its
// record says). Nothing when there is none. Reads only the target, so it can go on while the stick is walked.
struct Earlier {
    std::string folder; // "d:\+Vemokeep\+Vemokeep_2024-03-08"
    backup_record::Record record;
    std::vector<Node> tree;
    std::map<std::string, std::string> digests;
};
std::optional<Earlier> earlier_backup(const platform::System& system, const Destination& destination,
                                      const backup_keeping::Stick& stick, std::string_view target_file_system);

// The files of the walk that may be links to the earlier backup's copies; their times in the walk become those of
// the copies they share, which the check after the copy then finds (a FAT stick's times move by an hour with
// daylight saving). Nothing when some path is one the shell's ANSI entry point cannot be given.
std::optional<Linking> plan_links(platform::Shell& shell, Walk& walk, const Earlier& earlier,
                                  std::string_view stick_file_system, std::string_view target_file_system);

// Makes every folder of the new backup and each planned link, each protected against writing first unless
// the earlier backup's files all are; a file whose link or protection fails moves to the copied ones. The
// folder that could not be made, or a stop that `between` asked for.
enum class Made { Done, NoFolder, Stopped };
Made make_links(platform::Files& files, Linking& linking, const Destination& destination, const Between& between);

// The shell's copy of the copied files, each from the stick to its place in the backup, in one call; true
// at once when there is nothing to copy.
bool copy_changed(platform::Shell& shell, std::uintptr_t owner, const Linking& linking, const std::string& stick_root,
                  const Destination& destination);

// After the check, the files a run with linking copied (`paths` below the backup folder) protected against
// writing as the linked ones are, so that a later backup shares every file of it without protecting any again.
// How many could be, or nothing on a stop that `between` asked for.
std::optional<std::uint64_t> protect_copied(platform::Files& files, const std::vector<std::string>& paths,
                                            const Destination& destination, const Between& between);

} // namespace vk::backup
