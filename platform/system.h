// This build's system services, made once by the composition root.
#pragma once
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hash.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include <memory>

namespace vk::platform {

struct System {
    Files* files = nullptr;
    Profile* profile = nullptr;
    Shell* shell = nullptr;
    Drives* drives = nullptr;
    Clock* clock = nullptr;
    Screen* screen = nullptr;
    Random* random = nullptr;
    Hashing* hashing = nullptr;
};

// Owns the services of this build (win32/ or posix/) and hands them out as a System.
class SystemServices {
  public:
    virtual ~SystemServices() = default;
    virtual System system() = 0;
};

std::unique_ptr<SystemServices> make_system_services();

} // namespace vk::platform
