// Hashing the backup and writing its manifest.
#include "backup/manifest.h"
#include "core/error.h"
#include "core/path.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vk::backup {
namespace {

struct File {
    std::string path;     // below the backup folder, with backslashes, for the file system
    std::string manifest; // the same with '/', for the manifest
    std::uint64_t size = 0;
};

void files_of(const std::vector<Node>& nodes, std::string& relative, std::vector<File>& out) {
    for (const Node& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        if (node.entry.folder) {
            files_of(node.children, relative, out);
            continue;
        }
        std::string slashed = path.str();
        for (char& c : slashed)
            if (c == '\\')
                c = '/';
        out.push_back({path.str(), std::move(slashed), node.entry.size});
    }
}

} // namespace

Hashed hash_backup(platform::Hashing& hashing, const Walk& walk, const Destination& destination,
                   const std::function<bool(unsigned percent)>& answer,
                   const std::map<std::string, std::string>& known) {
    std::vector<File> files;
    std::string relative;
    files_of(walk.copied, relative, files);
    Hashed hashed;
    if (!known.empty())
        std::erase_if(files, [&](const File& file) {
            const auto digest = known.find(file.manifest);
            if (digest == known.end())
                return false;
            hashed.entries.push_back({file.manifest, digest->second});
            return true;
        });
    std::uint64_t total = 0;
    for (const File& file : files)
        total += file.size;

    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished_signal;
    bool finished = false;
    const std::string folder = destination.path();
    std::thread worker([&] {
        std::uint64_t before = 0;
        for (const File& file : files) {
            try {
                const std::string digest = hashing.sha256_file(path::join(folder, file.path), [&](std::uint64_t read) {
                    done.store(before + read);
                    return !stop.load();
                });
                hashed.entries.push_back({file.manifest, manifest::hex(digest)});
            } catch (const Error&) {
                if (stop.load())
                    hashed.stopped = true;
                else
                    hashed.unreadable = path::join(folder, file.path);
                break;
            }
            before += file.size;
            done.store(before);
        }
        const std::lock_guard lock(mutex);
        finished = true;
        finished_signal.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished) {
        lock.unlock();
        const unsigned percent = total == 0 ? 100 : static_cast<unsigned>(done.load() * 100 / total);
        if (!answer(percent))
            stop.store(true);
        lock.lock();
        finished_signal.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished; });
    }
    lock.unlock();
    worker.join();
    if (stop.load() && hashed.unreadable.empty())
        hashed.stopped = true;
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

} // namespace vk::backup
