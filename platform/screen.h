// The screen size in twips, for centring windows.
#pragma once

namespace vk::platform {

struct ScreenSize {
    double width = 0;
    double height = 0;
};

class Screen {
  public:
    virtual ~Screen() = default;
    virtual ScreenSize size_twips() = 0;
};

} // namespace vk::platform
