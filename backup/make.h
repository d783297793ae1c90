// The make step of a run, before the copy: the backup folder, so that every item, a single one too, lands inside it.
#pragma once
#include "backup/name.h"
#include "backup/reason.h"
#include "platform/files.h"
#include <optional>

namespace vk::backup {

std::optional<Reason> make_backup_folder(platform::Files& files, const Destination& destination);

} // namespace vk::backup
