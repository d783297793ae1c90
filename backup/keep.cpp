// Pruning the stick's older backups.
#include "backup/keep.h"
#include "backup/file_operation.h"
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

void survey(platform::Files& files, const std::string& folder, std::vector<Node>& nodes, backup_keeping::Found& found) {
    auto listing = files.list_folder(folder);
    nodes.reserve(listing.size());
    for (auto& entry : listing) {
        found.reparse = found.reparse || entry.reparse;
        Node& node = nodes.emplace_back(Node{std::move(entry), {}});
        if (node.entry.folder) {
            ++found.folders;
            if (!node.entry.reparse)
                survey(files, path::join(folder, node.entry.name), node.children, found);
        } else {
            ++found.files;
            found.bytes += node.entry.size;
            found.newest = std::max(found.newest, node.entry.modified);
        }
    }
}

} // namespace

std::optional<std::vector<Node>> as_recorded(platform::Files& files, const std::string& folder,
                                             const backup_record::Record& record, std::string_view file_system) {
    backup_keeping::Found found;
    std::vector<Node> nodes;
    try {
        survey(files, folder, nodes, found);
    } catch (const Error&) {
        return std::nullopt;
    }
    if (!backup_keeping::unchanged(record, found, file_system))
        return std::nullopt;
    return nodes;
}

Kept keep(const platform::System& system, std::uintptr_t owner, const Destination& destination,
          std::string_view target_file_system, const backup_keeping::Stick& stick,
          const std::vector<backup_keeping::Candidate>& candidates, unsigned keep) {
    Kept kept;
    if (keep == 0)
        return kept;
    if (stick.identity.empty()) {
        kept.no_identity = true;
        return kept;
    }
    const auto due = backup_keeping::to_prune(candidates, stick, destination.name, keep);
    kept.due = static_cast<unsigned>(due.size());
    std::vector<std::string> going;
    for (const auto& d : due) {
        const std::string folder = path::join(destination.parent, d.folder);
        if (d.reparse || !as_recorded(*system.files, folder, d.record, target_file_system))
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
