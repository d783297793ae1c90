// A thread for the program's own work beside the window's: the system's own threads, without the runtime's thread
// library (and the error classes it brings into the exe).
#pragma once
#include <functional>
#include <memory>

namespace vk::platform {

// Runs one work from the moment it is made; its owner waits for the work's end, at the latest when it goes. The
// work must not throw: it catches what it has to report.
class Thread {
  public:
    explicit Thread(std::function<void()> work);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Waits up to `milliseconds` for the work to end: true once it has.
    bool wait(unsigned milliseconds);
    // How many threads the machine runs at once, at least 1.
    static unsigned processors();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vk::platform
