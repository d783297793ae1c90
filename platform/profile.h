// The profile-string functions of the settings file (GetPrivateProfileStringA / WritePrivateProfileStringA).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::platform {

// Far above any settings file the program writes.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

class Profile {
  public:
    virtual ~Profile() = default;
    // The value of key in section, as a buffer of `capacity` characters gives it: at most
    // capacity - 1 characters; empty when the section, the key or the value is missing, and when the file
    // is larger than kMaxSettingsBytes: such a file is unreadable, not a reason to run out of memory.
    virtual std::string get_string(std::string_view section, std::string_view key, std::size_t capacity,
                                   std::string_view path) = 0;
    // Adds or replaces one entry. Makes the file when missing, never its folder. Failures go unreported.
    virtual void write_string(std::string_view section, std::string_view key, std::string_view value,
                              std::string_view path) = 0;
};

} // namespace vk::platform
