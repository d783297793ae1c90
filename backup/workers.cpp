#include "backup/workers.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vk::backup {

bool on_workers(std::size_t count, const std::function<void(std::size_t)>& each, const Between& between) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished_signal;
    unsigned running = 0;       // under `mutex`
    std::exception_ptr failure; // under `mutex`
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < count && !stop.load(); i = next++)
                each(i);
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
        threads.emplace_back(work);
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
