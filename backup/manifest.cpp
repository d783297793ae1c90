// Hashing the backup and writing its manifest.
#include "backup/manifest.h"
#include "backup/digests.h"
#include "core/error.h"
#include "core/path.h"
#include <algorithm>
#include <map>
#include <new>
#include <optional>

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
    std::string path;     // below the backup folder, with backslashes, for the file system
    std::string manifest; // the same with '/', for the manifest
    std::uint64_t size = 0;
};

} // namespace

Hashed hash_backup(platform::Hashing& hashing, const Walk& walk, const Destination& destination,
                   const std::function<bool(unsigned percent)>& answer,
                   const std::map<std::string, std::string>& known) {
    std::vector<File> files;
    for_each_file(walk.copied, [&files](const std::string& path, const platform::FolderEntry& file) {
        files.push_back({path, manifest::path_of(path), file.size});
    });
    Hashed hashed;
    if (!known.empty())
        std::erase_if(files, [&](const File& file) {
            const auto digest = known.find(file.manifest);
            if (digest == known.end())
                return false;
            hashed.entries.push_back({file.manifest, digest->second});
            return true;
        });
    const std::string folder = destination.path();
    std::vector<FileToHash> to_hash;
    to_hash.reserve(files.size());
    for (const File& file : files)
        to_hash.push_back({path::join(folder, file.path), file.size});
    Digests digests = hash_files(hashing, to_hash, [&](std::uint64_t done, std::uint64_t total) {
        return answer(total == 0 ? 100 : static_cast<unsigned>(done * 100 / total));
    });
    hashed.stopped = digests.stopped;
    hashed.unreadable = std::move(digests.unreadable);
    if (hashed.stopped || !hashed.unreadable.empty())
        return hashed;
    for (std::size_t i = 0; i < files.size(); ++i)
        hashed.entries.push_back({files[i].manifest, std::move(digests.hex[i])});
    return hashed;
}

std::optional<std::string> write_manifest(const platform::System& system, const Destination& destination,
                                          const std::vector<manifest::Entry>& entries) {
    try {
        const std::string text = manifest::write(destination.name, entries);
        const std::string file = path::join(destination.parent, manifest::file_name(destination.name));
        system.files->write_bytes(file, text);
        if (system.files->read_bytes(file, text.size() + 1) != text)
            return std::nullopt;
        return manifest::hex(system.hashing->sha256(text));
    } catch (const Error&) {
        return std::nullopt;
    }
}

RecordedManifest read_recorded_manifest(const platform::System& system, const std::string& parent,
                                        const backup_record::Record& record) {
    RecordedManifest recorded;
    if (record.manifest.empty()) {
        recorded.missing = true;
        return recorded;
    }
    // A record only ever names the manifest beside it.
    if (record.manifest != manifest::file_name(record.folder))
        return recorded;
    const std::string file = path::join(parent, record.manifest);
    // Its name exactly, as the record's: on a drive blind to case another spelling is another file.
    std::optional<std::uint64_t> size;
    try {
        for (const auto& entry : system.files->list_folder(parent))
            if (!entry.folder && entry.name == record.manifest)
                size = entry.size;
    } catch (const Error&) {
        recorded.unreadable = parent;
        return recorded;
    }
    if (!size) {
        recorded.missing = true;
        return recorded;
    }
    if (*size > manifest_limit(record))
        return recorded;
    std::string text;
    try {
        text = system.files->read_bytes(file, static_cast<std::size_t>(manifest_limit(record)));
    } catch (const Error&) {
        recorded.unreadable = file;
        return recorded;
    } catch (const std::bad_alloc&) {
        recorded.unreadable = file;
        return recorded;
    }
    if (manifest::hex(system.hashing->sha256(text)) == record.manifest_sha256)
        recorded.entries = manifest::read(text, record.folder);
    return recorded;
}

} // namespace vk::backup
