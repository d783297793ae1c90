// The run's window as the step tests want it: it answers at once, never closes, and owns the shell's dialogs.
#pragma once
#include "backup/run.h"

namespace vk::test {

struct QuietWindow : backup::Progress {
    void reading(backup::Reading) override {}
    void hashed(unsigned) override {}
    bool carry_on() override { return true; }
    std::uintptr_t owner() override { return 0x1234; }
};

} // namespace vk::test
