// Which older backups of a stick go when only its last N are kept.
#pragma once
#include "core/backup_catalog.h"
#include <string_view>
#include <vector>

namespace vk::backup_keeping {

// The stick's backups beyond the `keep` newest of `newest_first` (its catalog on the target), oldest first, the
// new backup counted among the kept and never chosen. Nothing when `keep` is 0 (keep all) or when the new backup
// is not among them (it has no record of this stick). A junction or mount point is due like any other and says so.
std::vector<backup_catalog::KnownBackup> to_prune(const std::vector<backup_catalog::KnownBackup>& newest_first,
                                                  std::string_view new_folder, unsigned keep);

} // namespace vk::backup_keeping
