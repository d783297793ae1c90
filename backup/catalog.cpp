// The stick's catalog of its backups on a drive.
#include "backup/catalog.h"
#include "backup/name.h"
#include "core/backup_naming.h"
#include "core/error.h"
#include "core/own_folder.h"
#include "core/path.h"
#include "core/stick_identity.h"
#include <algorithm>
#include <set>

namespace vk::backup {
namespace {

// The folders of `parent`, each with the text of the record named exactly after it; vk::Error when the folder
// cannot be listed.
std::vector<backup_catalog::Candidate> candidates_in(platform::Files& files, const std::string& parent) {
    const auto entries = files.list_folder(parent);
    std::set<std::string> record_files;
    for (const auto& entry : entries)
        if (!entry.folder)
            record_files.insert(entry.name);
    std::vector<backup_catalog::Candidate> candidates;
    for (const auto& entry : entries) {
        if (!entry.folder)
            continue;
        backup_catalog::Candidate c{entry.name, std::nullopt, entry.reparse};
        if (const std::string file = backup_record::file_name(entry.name); record_files.contains(file)) {
            try {
                c.record = files.read_unicode_text(path::join(parent, file), backup_record::kMaxBytes);
            } catch (const Error&) {
                // Unreadable: no record, so the folder is not this stick's.
            }
        }
        candidates.push_back(std::move(c));
    }
    return candidates;
}

backup_catalog::Found found_in(const std::vector<Node>& nodes) {
    backup_catalog::Found found;
    visit_nodes(nodes, [&found](const std::string&, const Node& node) {
        found.reparse = found.reparse || node.entry.reparse;
        if (node.entry.folder) {
            ++found.folders;
        } else {
            ++found.files;
            found.bytes += node.entry.size;
            found.newest = std::max(found.newest, node.entry.modified);
        }
        return true;
    });
    return found;
}

} // namespace

std::string known_identity(const platform::System& system, const platform::Volume& stick) {
    if (!stick.ready)
        return {};
    try {
        const std::string file =
            path::join(system.files->program_folder(), own_folder::file(stick_identity::kFileName));
        const auto kept = stick_identity::read(system.files->read_text(file, stick_identity::kMaxBytes));
        if (kept && kept->serial == stick.serial)
            return kept->id;
    } catch (const Error&) {
    }
    return {};
}

StickKey this_stick(const platform::System& system) {
    const auto drive = stick_drive(*system.files);
    if (!drive)
        return {};
    const platform::Volume volume = system.drives->volume(*drive);
    return {known_identity(system, volume), volume.serial};
}

std::string Catalog::path(const KnownBackup& backup) const {
    return path::join(parent, backup.folder);
}

std::uint64_t Catalog::next_sequence() const {
    return backup_catalog::next_sequence(backups);
}

void Catalog::add(KnownBackup backup) {
    const auto at = std::upper_bound(backups.begin(), backups.end(), backup, backup_catalog::newer);
    backups.insert(at, std::move(backup));
}

std::optional<std::vector<Node>> Catalog::as_recorded(platform::Files& files, const KnownBackup& backup,
                                                      std::string_view file_system) const {
    if (backup.reparse)
        return std::nullopt;
    Tree tree = walk_tree(files, path(backup));
    if (!tree.unreadable.empty() || !backup_catalog::unchanged(backup.record, found_in(tree.nodes), file_system))
        return std::nullopt;
    return std::move(tree.nodes);
}

std::optional<Catalog> read_catalog(platform::Files& files, const std::string& parent, const StickKey& stick) {
    try {
        return Catalog{parent, stick, backup_catalog::own_backups(candidates_in(files, parent), stick)};
    } catch (const Error&) {
        return std::nullopt;
    }
}

Catalog stick_backups(const platform::System& system, const Drive& drive, const StickKey& stick) {
    const std::string parent = naming::parent_folder(drive.path());
    if (stick.identity.empty())
        return {parent, stick, {}};
    return read_catalog(*system.files, parent, stick).value_or(Catalog{parent, stick, {}});
}

} // namespace vk::backup
