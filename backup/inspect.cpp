// Finding this stick's backups on a drive and checking one against its manifest.
#include "backup/inspect.h"
#include "backup/digests.h"
#include "backup/manifest.h"
#include "backup/record.h"
#include "core/backup_keeping.h"
#include "core/backup_naming.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include <algorithm>

namespace vk::backup {
namespace {

struct File {
    std::string path;     // for the file system, below the backup folder with backslashes
    std::string relative; // as the manifest names it, with '/'
    std::uint64_t size = 0;
};

// Every file below `folder`. A junction, mount point or link is not followed: what it shows is not the
// backup's, so it stands as an entry without content.
void walk(platform::Files& files, const std::string& folder, const std::string& relative, std::vector<File>& out,
          std::vector<std::string>& links) {
    for (const auto& entry : files.list_folder(folder)) {
        const std::string path = path::join(folder, entry.name);
        const std::string below = relative.empty() ? entry.name : relative + "/" + entry.name;
        if (entry.reparse)
            links.push_back(below);
        else if (entry.folder)
            walk(files, path, below, out, links);
        else
            out.push_back({path, below, entry.size});
    }
}

} // namespace

std::vector<KnownBackup> stick_backups(const platform::System& system, const Drive& target, const std::string& identity,
                                       std::uint32_t serial) {
    std::vector<KnownBackup> known;
    if (identity.empty())
        return known;
    const std::string parent = naming::parent_folder(target.path());
    std::vector<backup_keeping::Candidate> candidates;
    try {
        candidates = candidates_in(*system.files, parent);
    } catch (const Error&) {
        return known; // no backups there, or none that can be read
    }
    const backup_keeping::Stick stick{identity, serial};
    for (const auto& candidate : candidates)
        if (auto record = backup_keeping::own_record(candidate, stick))
            known.push_back({candidate.folder, path::join(parent, candidate.folder), std::move(*record)});
    std::sort(known.begin(), known.end(), [](const KnownBackup& a, const KnownBackup& b) {
        return a.record.sequence != b.record.sequence ? a.record.sequence > b.record.sequence : a.folder > b.folder;
    });
    return known;
}

Checked check_backup(const platform::System& system, const KnownBackup& backup,
                     const std::function<bool(std::uint64_t done, std::uint64_t total)>& progress) {
    Checked checked;
    const std::string parent = backup.path.substr(0, backup.path.size() - backup.folder.size() - 1);
    RecordedManifest recorded = read_recorded_manifest(system, parent, backup.record);
    checked.no_manifest = recorded.missing;
    checked.unreadable = recorded.unreadable;
    checked.damaged_manifest = !recorded.entries && !recorded.missing && recorded.unreadable.empty();
    if (!recorded.entries)
        return checked;
    const auto& expected = recorded.entries;

    std::vector<File> files;
    std::vector<std::string> links;
    try {
        walk(*system.files, backup.path, "", files, links);
    } catch (const Error&) {
        checked.unreadable = backup.path;
        return checked;
    }
    std::uint64_t total = 0;
    for (const File& file : files)
        total += file.size;

    if (!progress(0, total)) {
        checked.stopped = true;
        return checked;
    }
    std::vector<FileToHash> to_hash;
    to_hash.reserve(files.size());
    for (const File& file : files)
        to_hash.push_back({file.path, file.size});
    Digests digests = hash_files(*system.hashing, to_hash, Heard::OnWorkers, progress);
    checked.stopped = digests.stopped;
    checked.unreadable = std::move(digests.unreadable);
    if (checked.stopped || !checked.unreadable.empty())
        return checked;
    std::vector<manifest::Entry> found;
    found.reserve(files.size() + links.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        found.push_back({files[i].relative, std::move(digests.hex[i])});
    for (std::string& link : links)
        found.push_back({std::move(link), ""}); // no digest matches it

    manifest::Comparison compared = manifest::compare(*expected, found);
    checked.intact = static_cast<unsigned>(expected->size() - compared.missing.size() - compared.changed.size());
    checked.missing = std::move(compared.missing);
    checked.changed = std::move(compared.changed);
    checked.added = std::move(compared.added);
    return checked;
}

} // namespace vk::backup
