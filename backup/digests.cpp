// The hashing behind the manifest and the inspection, on the workers.
#include "backup/digests.h"
#include "backup/workers.h"
#include "core/error.h"
#include "core/manifest.h"
#include <algorithm>
#include <atomic>
#include <vector>

namespace vk::backup {

Digests hash_files(platform::Hashing& hashing, const std::vector<FileToHash>& files,
                   const std::function<bool(std::uint64_t done, std::uint64_t total)>& progress) {
    const std::size_t count = files.size();
    std::uint64_t total = 0;
    for (const FileToHash& file : files)
        total += file.size;

    // A few workers, as much of the cost is the file system's per file (opening, closing) rather than the
    // reading; the digests keep the files' order, whatever order the workers take them in.
    std::vector<std::string> hex(count);
    std::atomic<std::size_t> first_unreadable{count}; // the lowest index found unreadable so far
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};

    // Bytes hashed; false once the workers are to stop.
    const auto count_up = [&](std::uint64_t more) {
        done += more;
        return !stop.load();
    };
    const auto hash_one = [&](std::size_t i) {
        if (stop.load() || i >= first_unreadable.load())
            return;
        // What the listing found counts, whatever the file holds by now.
        std::uint64_t counted = 0;
        try {
            hex[i] = manifest::hex(hashing.sha256_file(files[i].path, [&](std::uint64_t read) {
                const std::uint64_t now = std::min(read, files[i].size);
                const bool go = count_up(now - counted);
                counted = now;
                return go && i < first_unreadable.load();
            }));
        } catch (const Error&) {
            if (stop.load())
                return;
            for (std::size_t seen = first_unreadable.load();
                 i < seen && !first_unreadable.compare_exchange_weak(seen, i);) {
            }
            return;
        }
        count_up(files[i].size - counted);
    };
    bool asking = static_cast<bool>(progress);
    // Ordered by size, and taken from both ends: a few workers read the large files while the others open the
    // many small ones, whose cost is the file system's, one after another whatever the threads. Largest first
    // on every worker left the file system idle while all of them hashed, then the processors while it opened.
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return files[a].size > files[b].size; });
    const bool went_on = on_workers(
        count, [&](std::size_t at) { hash_one(order[at]); },
        [&] {
            if (asking && !progress(std::min(done.load(), total), total)) {
                asking = false;
                stop.store(true); // the files under way end within a chunk
            }
            return !stop.load();
        },
        Take::FromBothEnds);
    Digests digests;
    if (!went_on || stop.load())
        digests.stopped = true;
    else if (first_unreadable.load() < count)
        digests.unreadable = files[first_unreadable.load()].path;
    else
        digests.hex = std::move(hex);
    return digests;
}

} // namespace vk::backup
