#include "backup/workers.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vk::backup {

bool on_workers(std::size_t count, const std::function<void(std::size_t)>& each, const Between& between,
                Take take) {
    // The indices not yet taken: [front, back).
    std::mutex taking;
    std::size_t front = 0, back = count;
    const auto next = [&](bool from_back) -> std::optional<std::size_t> {
        const std::lock_guard lock(taking);
        if (front == back)
            return std::nullopt;
        return from_back ? --back : front++;
    };
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished_signal;
    unsigned running = 0;       // under `mutex`
    std::exception_ptr failure; // under `mutex`
    const auto work = [&](bool from_back) {
        try {
            for (auto i = next(from_back); i && !stop.load(); i = next(from_back))
                each(*i);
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
    const unsigned workers = static_cast<unsigned>(
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::clamp<std::size_t>(count, 1, 4)));
    running = workers;
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work, take == Take::FromBothEnds && w % 2 == 1);
    bool stopped = false;
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            if (!stopped && between) {
                lock.unlock();
                bool go = false;
                try {
                    go = between();
                } catch (...) {
                    stop.store(true);
                    for (std::thread& thread : threads)
                        thread.join();
                    throw;
                }
                if (!go) {
                    stopped = true;
                    stop.store(true);
                }
                lock.lock();
            }
            finished_signal.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; });
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

} // namespace vk::backup
