// Threads through the C runtime's _beginthreadex, which sets up the runtime's data of each thread, waited for
// with the kernel's wait functions.
#include "platform/thread.h"
#include "core/error.h"
#include "platform/win32/handles.h"
#include <process.h>

namespace vk::platform {

struct Thread::State {
    std::function<void()> work;
    win32::KernelHandle handle;
};

namespace {
unsigned __stdcall run_work(void* state) {
    static_cast<std::function<void()>*>(state)->operator()();
    return 0;
}
} // namespace

Thread::Thread(std::function<void()> work) : state_(new State{std::move(work), {}}) {
    const auto started = _beginthreadex(nullptr, 0, run_work, &state_->work, 0, nullptr);
    if (started == 0)
        throw Error("a thread could not be started");
    state_->handle.reset(reinterpret_cast<HANDLE>(started));
}

Thread::~Thread() {
    if (state_->handle)
        WaitForSingleObject(state_->handle.get(), INFINITE);
}

bool Thread::wait(unsigned milliseconds) {
    return WaitForSingleObject(state_->handle.get(), milliseconds) == WAIT_OBJECT_0;
}

unsigned Thread::processors() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

} // namespace vk::platform
