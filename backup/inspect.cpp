// Inspecting one of the stick's backups against its manifest.
#include "backup/inspect.h"
#include "backup/digests.h"
#include "backup/manifest.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include <algorithm>
#include <set>
#include <string_view>

namespace vk::backup {
namespace {

struct File {
    std::string path;     // for the file system, below the backup folder with backslashes
    std::string relative; // as the manifest names it, with '/'
    std::uint64_t size = 0;
};

// What a folder is in the comparison with the manifest's entries: a folder's path ends in '/', and this stands
// for its digest, which no file's and no link's is.
constexpr const char* kFolder = "folder";

struct Found {
    std::vector<File> files;
    std::vector<std::string> folders; // as the manifest would name them, without the '/'
    std::vector<std::string> links;   // a folder's with its '/'
};

// Every file and folder of the walk below `folder`. A junction, mount point or link stands as an entry without
// content: what it shows is not the backup's.
Found found_in(const std::vector<Node>& nodes, const std::string& folder) {
    Found found;
    visit_nodes(nodes, [&](const std::string& path, const Node& node) {
        const std::string below = manifest::path_of(path);
        if (node.entry.reparse)
            found.links.push_back(node.entry.folder ? below + "/" : below);
        else if (node.entry.folder)
            found.folders.push_back(below);
        else
            found.files.push_back({path::join(folder, path), below, node.entry.size});
        return true;
    });
    return found;
}

// The folder and each folder above it, up to the backup's.
void add_with_parents(std::set<std::string>& folders, std::string_view path) {
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        folders.emplace(path.substr(0, slash));
    folders.emplace(path);
}

// The folders the backup must hold: those above the manifest's files, and the record's empty ones when its list
// adds up to its folder count. Else only how many more there are, which `unnamed` says.
std::set<std::string> expected_folders(const std::vector<manifest::Entry>& entries, const backup_record::Record& record,
                                       std::uint64_t& unnamed) {
    std::set<std::string> implied;
    for (const manifest::Entry& entry : entries)
        if (const std::size_t slash = entry.path.rfind('/'); slash != std::string::npos)
            add_with_parents(implied, std::string_view(entry.path).substr(0, slash));
    std::set<std::string> named = implied;
    for (const std::string& folder : record.empty_folders)
        add_with_parents(named, folder);
    unnamed = 0;
    if (!record.empty_folders.empty() && named.size() == record.folders)
        return named;
    unnamed = record.folders > implied.size() ? record.folders - implied.size() : 0;
    return implied;
}

// Whether the backup folder is itself a junction, mount point or link, as its parent lists it now.
bool linked_folder(platform::Files& files, const std::string& parent, const std::string& folder) {
    for (const auto& entry : files.list_folder(parent))
        if (entry.name == folder)
            return entry.reparse;
    return false;
}

} // namespace

Inspection inspect_backup(const platform::System& system, const std::string& parent, const KnownBackup& backup,
                          const std::function<bool(std::uint64_t done, std::uint64_t total)>& progress) {
    Inspection inspection;
    const std::string backup_path = path::join(parent, backup.folder);
    RecordedManifest recorded = read_recorded_manifest(system, parent, backup.record);
    inspection.no_manifest = recorded.missing;
    inspection.unreadable = recorded.unreadable;
    inspection.damaged_manifest = !recorded.entries && !recorded.missing && recorded.unreadable.empty();
    if (!recorded.entries)
        return inspection;
    const auto& expected = recorded.entries;

    try {
        if (linked_folder(*system.files, parent, backup.folder)) {
            inspection.linked = true;
            return inspection;
        }
    } catch (const Error&) {
        inspection.unreadable = backup_path;
        return inspection;
    }
    const Tree tree = walk_tree(*system.files, backup_path);
    if (!tree.unreadable.empty()) {
        inspection.unreadable = backup_path;
        return inspection;
    }
    Found found_there = found_in(tree.nodes, backup_path);
    const std::vector<File>& files = found_there.files;
    std::uint64_t total = 0;
    for (const File& file : files)
        total += file.size;

    if (!progress(0, total)) {
        inspection.stopped = true;
        return inspection;
    }
    std::vector<FileToHash> to_hash;
    to_hash.reserve(files.size());
    for (const File& file : files)
        to_hash.push_back({file.path, file.size});
    Digests digests = hash_files(*system.hashing, to_hash, progress);
    inspection.stopped = digests.stopped || (digests.unreadable.empty() && !progress(total, total));
    inspection.unreadable = std::move(digests.unreadable);
    if (inspection.stopped || !inspection.unreadable.empty())
        return inspection;
    std::uint64_t unnamed = 0;
    const std::set<std::string> folders = expected_folders(*expected, backup.record, unnamed);
    std::vector<manifest::Entry> wanted = *expected;
    wanted.reserve(expected->size() + folders.size());
    for (const std::string& folder : folders)
        wanted.push_back({folder + "/", kFolder});

    std::vector<manifest::Entry> found;
    found.reserve(files.size() + found_there.folders.size() + found_there.links.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        found.push_back({files[i].relative, std::move(digests.hex[i])});
    std::uint64_t others = 0; // folders found beyond those named, where the record counts some it does not name
    for (const std::string& folder : found_there.folders) {
        if (unnamed > 0 && !folders.contains(folder))
            ++others;
        else
            found.push_back({folder + "/", kFolder});
    }
    for (std::string& link : found_there.links)
        found.push_back({std::move(link), ""}); // no digest matches it
    inspection.unnamed_missing = unnamed > others ? unnamed - others : 0;
    inspection.unnamed_added = others > unnamed ? others - unnamed : 0;

    manifest::Comparison compared = manifest::compare(wanted, found);
    const auto files_among = [](const std::vector<std::string>& paths) {
        return static_cast<unsigned>(
            std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return !p.ends_with('/'); }));
    };
    inspection.intact =
        static_cast<unsigned>(expected->size()) - files_among(compared.missing) - files_among(compared.changed);
    inspection.missing = std::move(compared.missing);
    inspection.changed = std::move(compared.changed);
    inspection.added = std::move(compared.added);
    return inspection;
}

} // namespace vk::backup
