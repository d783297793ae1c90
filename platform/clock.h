// Today's date.
#pragma once

namespace vk::platform {

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual Date today() = 0;
};

} // namespace vk::platform
