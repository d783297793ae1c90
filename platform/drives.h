// The system's drives, for the drive list.
#pragma once
#include "core/drive.h"
#include <cstdint>
#include <string>
#include <vector>

namespace vk::platform {

// What the backup needs to know of a drive's volume before and after it writes there.
struct Volume {
    bool ready = false;  // false: no medium, unknown drive, or the volume could not be read
    std::string label{}; // UTF-8, may be empty
    std::uint32_t serial = 0;
    std::string file_system{};    // as the system names it: "NTFS", "FAT32", "FAT", "exFAT", ...
    std::uint64_t free_bytes = 0; // free for this user
    std::uint64_t total_bytes = 0;
};

class Drives {
  public:
    virtual ~Drives() = default;
    // The drives in the system's order.
    virtual std::vector<Drive> list() = 0;
    // A drive's volume label (UTF-8), empty when it has none or cannot be read. Reading it may wait for the
    // drive, so the drive list reads a label only when it shows one.
    virtual std::string label(const Drive& drive) = 0;
    // Whether the drive is a fixed disk of this machine (not removable, not on the network, not a CD): asking
    // never waits for a medium.
    virtual bool fixed(const Drive& drive) = 0;
    // The working directory's drive.
    virtual Drive current() = 0;
    // A drive's volume; never raises a system box for a drive without a medium, answers not ready instead.
    virtual Volume volume(const Drive& drive) = 0;
};

} // namespace vk::platform
