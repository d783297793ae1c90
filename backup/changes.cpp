// Comparing two of a stick's backups.
#include "backup/changes.h"
#include "backup/manifest.h"
#include "core/manifest.h"
#include "core/path.h"
#include <unordered_map>

namespace vk::backup {
namespace {

std::optional<std::vector<backup_changes::File>> manifest_files(const platform::System& system,
                                                                const std::string& parent, const KnownBackup& backup) {
    const auto entries = read_recorded_manifest(system, parent, backup.record).entries;
    if (!entries)
        return std::nullopt;
    std::vector<backup_changes::File> files;
    files.reserve(entries->size());
    for (const manifest::Entry& entry : *entries)
        files.push_back({entry.path, entry.sha256, 0, 0});
    return files;
}

// The listing's size and time put beside each manifest file; false when the folder cannot be listed.
bool listed(const platform::System& system, const std::string& parent, const KnownBackup& backup,
            std::vector<backup_changes::File>& files, const Between& between) {
    const Walk walk = walk_stick(*system.files, path::join(parent, backup.folder), false, between);
    if (!walk.unreadable.empty() || walk.stopped)
        return false;
    std::unordered_map<std::string, const platform::FolderEntry*> by_path;
    std::vector<std::pair<std::string, platform::FolderEntry>> all;
    for_each_file(walk.copied, [&](const std::string& path, const platform::FolderEntry& entry) {
        all.emplace_back(manifest::path_of(path), entry);
    });
    for (const auto& [path, entry] : all)
        by_path.emplace(path, &entry);
    for (backup_changes::File& file : files)
        if (const auto it = by_path.find(file.path); it != by_path.end()) {
            file.size = it->second->size;
            file.modified = it->second->modified;
        }
    return true;
}

} // namespace

std::optional<backup_changes::Changes> changes_between(const platform::System& system, const std::string& parent,
                                                       const KnownBackup& older, const KnownBackup& newer,
                                                       const Between& between) {
    auto before = manifest_files(system, parent, older), after = manifest_files(system, parent, newer);
    if (!before || !after || !listed(system, parent, older, *before, between) ||
        !listed(system, parent, newer, *after, between))
        return std::nullopt;
    return backup_changes::compare(*before, *after);
}

std::optional<backup_changes::Summary> summary_between(const platform::System& system, const std::string& parent,
                                                       const KnownBackup& older, const KnownBackup& newer) {
    const auto before = manifest_files(system, parent, older), after = manifest_files(system, parent, newer);
    if (!before || !after)
        return std::nullopt;
    return backup_changes::compare(*before, *after).summary;
}

} // namespace vk::backup
