// Finding this stick's backups on a drive and checking one against its manifest.
#include "backup/inspect.h"
#include "backup/digests.h"
#include "backup/record.h"
#include "core/backup_keeping.h"
#include "core/backup_naming.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include <algorithm>
#include <new>

namespace vk::backup {
namespace {

// A manifest line at most: the digest, two blanks, the folder, a slash and a path within MAX_PATH (three
// UTF-8 bytes a unit at most), an escape and the line's end. Past a cap no honest backup reaches, memory wins.
constexpr std::uint64_t kMaxLine = 64 + 2 + 1 + 3 * 260 + 1 + 2;
constexpr std::uint64_t kMaxManifest = std::uint64_t{256} << 20;

std::uint64_t manifest_limit(const backup_record::Record& record) {
    return std::min(kMaxManifest, (std::min(record.files, kMaxManifest) + 1) * kMaxLine);
}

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

// The manifest as the record names it, or why there is none to check against.
std::optional<std::vector<manifest::Entry>> read_manifest(const platform::System& system, const KnownBackup& backup,
                                                          Checked& checked) {
    const backup_record::Record& record = backup.record;
    if (record.manifest.empty()) {
        checked.no_manifest = true;
        return std::nullopt;
    }
    // A record only ever names the manifest beside it.
    if (record.manifest != manifest::file_name(backup.folder)) {
        checked.damaged_manifest = true;
        return std::nullopt;
    }
    const std::string parent = backup.path.substr(0, backup.path.size() - backup.folder.size() - 1);
    const std::string file = path::join(parent, record.manifest);
    // Its name exactly, as the record's: on a drive blind to case another spelling is another file.
    std::optional<std::uint64_t> size;
    try {
        for (const auto& entry : system.files->list_folder(parent))
            if (!entry.folder && entry.name == record.manifest)
                size = entry.size;
    } catch (const Error&) {
        checked.unreadable = parent;
        return std::nullopt;
    }
    if (!size) {
        checked.no_manifest = true;
        return std::nullopt;
    }
    if (*size > manifest_limit(record)) {
        checked.damaged_manifest = true;
        return std::nullopt;
    }
    std::string text;
    try {
        text = system.files->read_bytes(file, static_cast<std::size_t>(manifest_limit(record)));
    } catch (const Error&) {
        checked.unreadable = file;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        checked.unreadable = file;
        return std::nullopt;
    }
    auto entries = manifest::hex(system.hashing->sha256(text)) == record.manifest_sha256
                       ? manifest::read(text, backup.folder)
                       : std::nullopt;
    if (!entries)
        checked.damaged_manifest = true;
    return entries;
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
    const auto expected = read_manifest(system, backup, checked);
    if (!expected)
        return checked;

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
