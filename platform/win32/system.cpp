// The Windows build's system services, owned together.
#include "platform/win32/services.h"
#include <memory>

namespace vk::platform {
namespace {

class Win32Services : public SystemServices {
  public:
    System system() override {
        System system{&files_, &profile_, &shell_, &drives_, &clock_, &screen_, &random_};
        system.hashing = &hashing_;
        return system;
    }

  private:
    win32::Win32Files files_;
    win32::Win32Profile profile_;
    win32::Win32Shell shell_;
    win32::Win32Drives drives_;
    win32::Win32Hashing hashing_;
    win32::Win32Clock clock_;
    win32::Win32Screen screen_;
    win32::Win32Random random_;
};

} // namespace

std::unique_ptr<SystemServices> make_system_services() {
    return std::make_unique<Win32Services>();
}

} // namespace vk::platform
