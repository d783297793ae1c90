// The program's threads, against whatever threads this build has: the work goes on beside the caller, a wait with a
// time limit says whether it has ended, and the thread's end is waited for when it goes.
#include "platform/thread.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace vk {
namespace {

TEST(ThreadConformance, AWaitSaysWhetherTheWorkHasEndedAndTheEndIsWaitedForWhenTheThreadGoes) {
    std::atomic<bool> held{true}, ran_elsewhere{false}, ended{false};
    const auto caller = std::this_thread::get_id();
    {
        platform::Thread thread([&] {
            ran_elsewhere = std::this_thread::get_id() != caller;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (held.load() && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        });
        EXPECT_FALSE(thread.wait(0)) << "held, yet said ended";
        EXPECT_FALSE(thread.wait(20));
        held = false;
        EXPECT_TRUE(thread.wait(10000));
        EXPECT_TRUE(thread.wait(0)) << "an ended work stays ended";
        EXPECT_TRUE(ran_elsewhere.load());
    }
    // Gone before its work ended: the going waits for it.
    std::atomic<bool> late{false};
    {
        platform::Thread thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            late = true;
        });
    }
    EXPECT_TRUE(late.load()) << "the thread went before its work ended";
    EXPECT_TRUE(ended.load());
}

TEST(ThreadConformance, ManyAtOnceEachRunsOnce) {
    EXPECT_GE(platform::Thread::processors(), 1u);
    constexpr int kThreads = 32;
    std::vector<std::atomic<int>> runs(kThreads);
    {
        std::vector<std::unique_ptr<platform::Thread>> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.push_back(std::make_unique<platform::Thread>([&runs, i] { ++runs[i]; }));
        for (auto& thread : threads)
            EXPECT_TRUE(thread->wait(10000));
    }
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
}

} // namespace
} // namespace vk
