// Pruning the stick's older backups.
#include "backup/keep.h"
#include "backup/file_operation.h"
#include "core/backup_keeping.h"
#include "core/backup_record.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include "core/shell_record.h"
#include <algorithm>

namespace vk::backup {
namespace {

// Undo, no question per folder, but a warning before anything would be destroyed instead of recycled.
constexpr std::uint16_t kPruneFlags =
    shell_record::kAllowUndo | shell_record::kNoConfirmation | shell_record::kWantNukeWarning;

} // namespace

Kept keep(const platform::System& system, std::uintptr_t owner, const Destination& destination,
          const FoundDrive& target, const Catalog& catalog, unsigned keep) {
    Kept kept;
    if (keep == 0)
        return kept;
    if (catalog.stick.identity.empty()) {
        kept.no_identity = true;
        return kept;
    }
    const auto due = backup_keeping::to_prune(catalog.backups, destination.name, keep);
    kept.due = static_cast<unsigned>(due.size());
    std::vector<std::string> going;
    for (const auto& d : due) {
        const std::string folder = catalog.path(d);
        if (!catalog.as_recorded(*system.files, d, target.volume.file_system))
            ++kept.changed;
        else if (!system.shell->has_recycle_bin(folder))
            kept.no_recycle_bin = true;
        else
            going.push_back(d.folder);
    }
    if (going.empty())
        return kept;
    // Each folder with its record, so restoring both from the Recycle Bin brings the backup back whole.
    std::string from;
    for (const std::string& folder : going) {
        from += path::join(destination.parent, folder) + '\0';
        from += path::join(destination.parent, backup_record::file_name(folder)) + '\0';
        // And its manifest, where it has one: the shell refuses a list naming what is not there.
        const std::string manifest = path::join(destination.parent, manifest::file_name(folder));
        try {
            if (system.files->attributes(manifest).exists)
                from += manifest + '\0';
        } catch (const Error&) {
        }
    }
    from += '\0';
    const bool done =
        FileOperation(*system.shell, owner, shell_record::kDelete, from, std::string(2, '\0'), kPruneFlags);
    // Counted by what is gone, not by what the shell answered.
    for (const std::string& folder : going) {
        try {
            if (!system.files->attributes(path::join(destination.parent, folder)).exists)
                ++kept.recycled;
        } catch (const Error&) {
        }
    }
    kept.failed = !done || kept.recycled < going.size();
    return kept;
}

} // namespace vk::backup
