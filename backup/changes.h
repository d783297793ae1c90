// What changed from one of a stick's backups to the next, as the Backups window shows it: from the two manifests
// and the two folders' listings; no file is read.
#pragma once
#include "backup/catalog.h"
#include "backup/walk.h"
#include "core/backup_changes.h"
#include "platform/system.h"
#include <optional>
#include <vector>

namespace vk::backup {

// `newer` against `older`, both in `parent` ("d:\\+Vemokeep"), the marks from their manifests and, for the files whose
// content changed while size and time did not, from their listings. Nothing when either has no manifest that reads back
// as its record says, or a folder cannot be listed.
std::optional<backup_changes::Changes> changes_between(const platform::System& system, const std::string& parent,
                                                       const KnownBackup& older, const KnownBackup& newer,
                                                       const Between& between);

// For each of `backups` (newest first, all in `parent`) the counts of what changed against the next one, from the
// manifests alone, for the lines of a list: each manifest read once. Nothing for the oldest, nor where either has no
// manifest that reads back as its record says.
std::vector<std::optional<backup_changes::Summary>> summaries(const platform::System& system, const std::string& parent,
                                                              const std::vector<KnownBackup>& backups);

} // namespace vk::backup
