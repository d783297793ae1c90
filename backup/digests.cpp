// The worker pool behind the manifest and the check.
#include "backup/digests.h"
#include "core/error.h"
#include "core/manifest.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vk::backup {

Digests hash_files(platform::Hashing& hashing, const std::vector<FileToHash>& files, Heard heard,
                   const std::function<bool(std::uint64_t done, std::uint64_t total)>& progress) {
    const std::size_t count = files.size();
    std::uint64_t total = 0;
    for (const FileToHash& file : files)
        total += file.size;

    // A few workers, as much of the cost is the file system's per file (opening, closing) rather than the
    // reading; each takes the next file, and the digests keep the files' order.
    std::vector<std::string> hex(count);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> first_unreadable{count}; // the lowest index found unreadable so far
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex told; // one call of `progress` at a time on the workers, each with a count no smaller
    std::mutex mutex;
    std::condition_variable finished_signal;
    unsigned running = 0;       // under `mutex`
    std::exception_ptr failure; // under `mutex`: what no file explains, for the caller

    // Bytes hashed; false once the workers are to stop.
    const auto count_up = [&](std::uint64_t more) {
        if (heard == Heard::OnCaller) {
            done += more;
            return !stop.load();
        }
        const std::lock_guard lock(told);
        if (stop.load())
            return false;
        if (progress && !progress(done += more, total))
            stop.store(true);
        return !stop.load();
    };
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < first_unreadable.load() && !stop.load(); i = next++) {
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
                        break;
                    for (std::size_t seen = first_unreadable.load();
                         i < seen && !first_unreadable.compare_exchange_weak(seen, i);) {
                    }
                    continue;
                }
                count_up(files[i].size - counted);
            }
        } catch (...) {
            stop.store(true);
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        --running;
        finished_signal.notify_one();
    };
    const unsigned workers = static_cast<unsigned>(std::clamp<std::size_t>(
        std::thread::hardware_concurrency(), 1, std::min<std::size_t>(4, std::max<std::size_t>(count, 1))));
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex);
        running = workers;
    }
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work);
    const auto join = [&] {
        for (std::thread& thread : threads)
            thread.join();
    };
    if (heard == Heard::OnCaller) {
        try {
            std::unique_lock lock(mutex);
            bool asking = static_cast<bool>(progress);
            while (running > 0) {
                if (asking) {
                    lock.unlock();
                    if (!progress(std::min(done.load(), total), total)) {
                        stop.store(true);
                        asking = false;
                    }
                    lock.lock();
                }
                finished_signal.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; });
            }
        } catch (...) {
            stop.store(true);
            join();
            throw;
        }
    }
    join();
    if (failure)
        std::rethrow_exception(failure);
    Digests digests;
    if (stop.load())
        digests.stopped = true;
    else if (first_unreadable.load() < count)
        digests.unreadable = files[first_unreadable.load()].path;
    else
        digests.hex = std::move(hex);
    return digests;
}

} // namespace vk::backup
