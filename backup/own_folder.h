// The program's own folder (core/own_folder.h) made where it is missing: the one place that makes it.
#pragma once
#include "platform/files.h"
#include <string_view>

namespace vk::backup {

// Makes "+Vemo" below `home` (the folder the program runs from; empty: the working directory) and then
// "+Vemo/+Vemokeep" when "+Vemo" is missing, else "+Vemo/+Vemokeep" alone when that is. True when it made "+Vemo",
// which is then hidden as its caller sees fit. vk::Error when a folder cannot be probed or made.
bool make_own_folder(platform::Files& files, std::string_view home);

} // namespace vk::backup
