// Whether a backup links the files unchanged since the last one: a menu item's check, which no control walk
// stores, so it has a section of its own in the settings file.
#pragma once
#include "platform/system.h"

namespace vk::formstate {

inline constexpr const char* kLinkSection = "Linking";
inline constexpr const char* kLinkKey = "Link";

// On only when the settings file says Link=1 there.
bool load_link_choice(const platform::System& system);
// Writes Link=1 or Link=0, the rest of the file as it was.
void store_link_choice(const platform::System& system, bool link);

} // namespace vk::formstate
