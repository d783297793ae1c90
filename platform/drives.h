// The system's drives, for the drive list.
#pragma once
#include <string>
#include <vector>

namespace vk::platform {

struct Drive {
    char letter = 'c'; // lower case
    std::string label; // volume label, may be empty
};

class Drives {
  public:
    virtual ~Drives() = default;
    // In the system's order (by letter).
    virtual std::vector<Drive> list() = 0;
    // The lower-case letter of the working directory's drive.
    virtual char current() = 0;
};

} // namespace vk::platform
