// Threads of the native build: the standard library's, with the end of the work signalled for a wait with a
// time limit.
#include "platform/thread.h"
#include "core/error.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace vk::platform {

struct Thread::State {
    std::mutex mutex;
    std::condition_variable ended_signal;
    bool ended = false; // under `mutex`
    std::thread thread;
};

Thread::Thread(std::function<void()> work) : state_(new State) {
    try {
        state_->thread = std::thread([state = state_.get(), work = std::move(work)] {
            work();
            const std::lock_guard lock(state->mutex);
            state->ended = true;
            state->ended_signal.notify_all();
        });
    } catch (const std::system_error&) {
        throw Error("a thread could not be started");
    }
}

Thread::~Thread() {
    if (state_->thread.joinable())
        state_->thread.join();
}

bool Thread::wait(unsigned milliseconds) {
    std::unique_lock lock(state_->mutex);
    return state_->ended_signal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                         [this] { return state_->ended; });
}

unsigned Thread::processors() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

} // namespace vk::platform
