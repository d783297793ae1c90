// Whether a backup folder holds what the stick held: some shells report success for a copy they could
// not finish (a full or read-only target, a file in the way), and the user must never be told otherwise.
#pragma once
#include "platform/files.h"
#include <string>

namespace vk::app {

// Every entry below `source` is in `destination` as the same kind, files with the same size. The entry
// `inside_source` of the source's top folder, where a backup onto the stick itself goes, is left out.
bool backup_complete(platform::Files& files, const std::string& source, const std::string& destination,
                     const std::string& inside_source = {});

} // namespace vk::app
