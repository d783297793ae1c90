// Hashing the backup and writing its manifest.
#include "backup/manifest.h"
#include "core/error.h"
#include "core/path.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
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

    // A few workers, as much of the cost is the file system's per file (opening, closing) rather than the
    // reading; each takes the next file, and the digests keep the files' order.
    std::vector<std::string> digests(files.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable finished_signal;
    std::string unreadable; // under `mutex`
    unsigned running = 0;   // under `mutex`
    const std::string folder = destination.path();
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size() && !stop.load() && !failed.load(); i = next++) {
            std::uint64_t counted = 0;
            try {
                digests[i] =
                    manifest::hex(hashing.sha256_file(path::join(folder, files[i].path), [&](std::uint64_t read) {
                        done += read - counted;
                        counted = read;
                        return !stop.load();
                    }));
            } catch (const Error&) {
                if (!stop.load()) {
                    failed = true;
                    const std::lock_guard lock(mutex);
                    if (unreadable.empty())
                        unreadable = path::join(folder, files[i].path);
                }
            }
        }
        const std::lock_guard lock(mutex);
        --running;
        finished_signal.notify_one();
    };
    const unsigned workers = static_cast<unsigned>(std::clamp<std::size_t>(
        std::thread::hardware_concurrency(), 1, std::min<std::size_t>(4, std::max<std::size_t>(files.size(), 1))));
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex);
        running = workers;
    }
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work);
    std::unique_lock lock(mutex);
    while (running > 0) {
        lock.unlock();
        const unsigned percent =
            total == 0 ? 100 : static_cast<unsigned>(std::min<std::uint64_t>(done.load(), total) * 100 / total);
        if (!answer(percent))
            stop.store(true);
        lock.lock();
        finished_signal.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; });
    }
    lock.unlock();
    for (std::thread& thread : threads)
        thread.join();
    if (stop.load()) {
        hashed.stopped = true;
        return hashed;
    }
    if (failed.load()) {
        hashed.unreadable = unreadable;
        return hashed;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        hashed.entries.push_back({files[i].manifest, std::move(digests[i])});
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
