// What changed from one of a stick's backups to the next, as the Backups window shows it: from the two manifests
// and the two folders' listings; no file is read.
#pragma once
#include "backup/catalog.h"
#include "backup/walk.h"
#include "core/backup_changes.h"
#include "platform/system.h"
#include <optional>

namespace vk::backup {

// `newer` against `older`, both in `parent` ("d:\\+Vemokeep"), the marks from their manifests and, for the files whose
// content changed while size and time did not, from their listings. Nothing when either has no manifest that reads back
// as its record says, or a folder cannot be listed.
std::optional<backup_changes::Changes> changes_between(const platform::System& system, const std::string& parent,
                                                       const KnownBackup& older, const KnownBackup& newer,
                                                       const Between& between);

// The same counts from the manifests alone, for a line of the list; nothing as above.
std::optional<backup_changes::Summary> summary_between(const platform::System& system, const std::string& parent,
                                                       const KnownBackup& older, const KnownBackup& newer);

} // namespace vk::backup
