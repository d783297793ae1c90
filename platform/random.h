// Random bytes from the system's cryptographic generator, for identities that must not repeat.
#pragma once
#include <cstddef>
#include <string>

namespace vk::platform {

class Random {
  public:
    virtual ~Random() = default;
    // `count` random bytes; vk::Error when the system cannot give them.
    virtual std::string bytes(std::size_t count) = 0;
};

} // namespace vk::platform
