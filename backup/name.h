// The name step of a run: the drives involved and the backup folder's name.
#pragma once
#include "core/drive.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include <optional>
#include <string>

namespace vk::backup {

// The drive the program runs from, whose whole content a backup copies; nothing when its folder lies on no
// drive (a network path).
std::optional<Drive> stick_drive(platform::Files& files);

// A drive as the run found it: the drive and its volume, read once, so that every step judges the same volume.
struct FoundDrive {
    Drive drive;
    platform::Volume volume;
    // The root its entries are named from ("e:\"): the stick's, for what the backup copies.
    std::string root() const { return drive.root(); }
    static FoundDrive read(platform::Drives& drives, const Drive& drive) { return {drive, drives.volume(drive)}; }
};

// Where a backup goes, made once by the name step: the drive, the folder of the backups there and the name.
struct Destination {
    Drive drive;
    std::string parent; // "d:\+Vemokeep"
    std::string name;   // "+Vemokeep_2024-03-09_AB"
    std::string path() const { return parent + "\\" + name; }
};

// The first free folder name on `target`; nothing when the probes kept failing (a failed probe counts as
// taken, so an earlier backup is never copied into).
std::optional<Destination> name_backup(platform::Files& files, const Drive& target, const platform::Date& today,
                                       const std::string& initials);

} // namespace vk::backup
