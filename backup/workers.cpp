#include "backup/workers.h"
#include "platform/thread.h"
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace vk::backup {
namespace {

using Threads = std::vector<std::unique_ptr<platform::Thread>>;

// The caller hears `between` about every 50 ms until every thread has ended; false once it said stop, when `stop` is
// set for the threads to see. What `between` throws is thrown on once the threads have ended.
bool answer_until_ended(Threads& threads, const Between& between, std::atomic<bool>& stop) {
    bool stopped = false;
    try {
        for (std::size_t ended = 0; ended < threads.size();) {
            if (!stopped && between && !between()) {
                stopped = true;
                stop.store(true);
            }
            if (threads[ended]->wait(50))
                for (++ended; ended < threads.size() && threads[ended]->wait(0);)
                    ++ended;
        }
    } catch (...) {
        stop.store(true);
        threads.clear();
        throw;
    }
    threads.clear();
    return !stopped;
}

} // namespace

bool on_workers(std::size_t count, const std::function<void(std::size_t)>& each, const Between& between, Take take) {
    // Each take draws a ticket first: no more than `count` are drawn, so the indices taken from the front and those
    // taken from the back never meet.
    std::atomic<std::size_t> tickets{0}, front{0}, back{0};
    const auto next = [&](bool from_back) -> std::optional<std::size_t> {
        if (tickets.fetch_add(1) >= count)
            return std::nullopt;
        return from_back ? count - 1 - back.fetch_add(1) : front.fetch_add(1);
    };
    std::atomic<bool> stop{false};
    const unsigned workers = static_cast<unsigned>(
        std::clamp<std::size_t>(platform::Thread::processors(), 1, std::clamp<std::size_t>(count, 1, 4)));
    // What each worker threw, in its own place; the first worker's in order is thrown on.
    std::vector<std::exception_ptr> failures(workers);
    const auto work = [&](unsigned worker) {
        const bool from_back = take == Take::FromBothEnds && worker % 2 == 1;
        try {
            for (auto i = next(from_back); i && !stop.load(); i = next(from_back))
                each(*i);
        } catch (...) {
            stop.store(true);
            failures[worker] = std::current_exception();
        }
    };
    Threads threads;
    try {
        for (unsigned w = 0; w < workers; ++w)
            threads.push_back(std::make_unique<platform::Thread>([&work, w] { work(w); }));
    } catch (...) {
        stop.store(true);
        throw; // the threads started are waited for as they go
    }
    const bool went_on = answer_until_ended(threads, between, stop);
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return went_on;
}

bool while_answering(const std::function<void()>& work, const Between& between) {
    std::exception_ptr failure;
    std::atomic<bool> stop{false}; // the work hears the stop itself
    Threads threads;
    threads.push_back(std::make_unique<platform::Thread>([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    const bool went_on = answer_until_ended(threads, between, stop);
    if (failure)
        std::rethrow_exception(failure);
    return went_on;
}

} // namespace vk::backup
