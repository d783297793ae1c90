// The precheck step of a run: whether the backup can be written at all, before anything is written.
#pragma once
#include "backup/reason.h"
#include "backup/walk.h"
#include "core/drive.h"
#include "platform/drives.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

// The first refusal of the stick's content going to the backup folder `backup_path` on `target`: a path the shell
// cannot write, a file FAT cannot hold, more than the free space. `stick_root` names the entries ("e:\"). The `shared`
// bytes (files linked to an earlier backup) take no space.
std::optional<Reason> precheck(const std::vector<Node>& copied, const std::string& stick_root,
                               const std::string& backup_path, const Drive& target_drive,
                               const platform::Volume& target, std::uint64_t shared = 0);

} // namespace vk::backup
