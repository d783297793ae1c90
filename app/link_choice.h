// Whether a backup links the files unchanged since the last one: a section of its own in the settings file.
#pragma once
#include "platform/system.h"

namespace vk::app {

inline constexpr const char* kLinkSection = "Linking";
inline constexpr const char* kLinkKey = "Link";

// On only when the settings file says Link=1 there.
bool load_link_choice(const platform::System& system);
void store_link_choice(const platform::System& system, bool link);

} // namespace vk::app
