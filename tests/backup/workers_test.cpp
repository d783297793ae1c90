// Steps on the workers: each index once, a stop heard on the calling thread, a failure carried back; and the
// hashing on them.
#include "backup/digests.h"
#include "backup/workers.h"
#include "core/error.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using vk::backup::on_workers;
using vk::backup::Take;

// The calling thread hears `between` while steps are under way: not at all when the workers end first.
TEST(Workers, EachIndexOnceHoweverManyAndTheCallerAskedOnlyOnItsThread) {
    const auto caller = std::this_thread::get_id();
    for (const Take take : {Take::Upwards, Take::FromBothEnds}) {
        for (const std::size_t count : {0u, 1u, 2u, 3u, 5000u}) {
            SCOPED_TRACE(take == Take::Upwards ? "upwards" : "from both ends");
            std::vector<std::atomic<int>> seen(count);
            bool elsewhere = false;
            EXPECT_TRUE(on_workers(
                count, [&](std::size_t i) { ++seen[i]; },
                [&] {
                    elsewhere = elsewhere || std::this_thread::get_id() != caller;
                    return true;
                },
                take))
                << count;
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_EQ(seen[i].load(), 1) << count << " at " << i;
            EXPECT_FALSE(elsewhere) << "asked on a worker";
        }
    }
    // A step that lasts until the caller is asked: it is asked meanwhile (given up on after a while, so that a
    // caller never asked fails rather than hangs).
    std::atomic<bool> asked{false};
    EXPECT_TRUE(on_workers(
        1,
        [&](std::size_t) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!asked.load() && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] {
            asked = true;
            return true;
        }));
    EXPECT_TRUE(asked.load()) << "the calling thread was never asked while a step went on";
}

// From both ends the last index is among the first taken, beside the first; upwards it comes last.
TEST(Workers, FromBothEndsTheLastGoesOnBesideTheFirst) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: one worker, which takes from the front";
    constexpr std::size_t kCount = 40;
    for (const Take take : {Take::Upwards, Take::FromBothEnds}) {
        std::mutex mutex;
        std::vector<std::size_t> started;
        on_workers(
            kCount,
            [&](std::size_t i) {
                {
                    const std::lock_guard lock(mutex);
                    started.push_back(i);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            [] { return true; }, take);
        ASSERT_EQ(started.size(), kCount);
        const auto last = std::find(started.begin(), started.end(), kCount - 1) - started.begin();
        if (take == Take::FromBothEnds)
            EXPECT_LT(last, 4) << "the last index waited";
        else
            EXPECT_GE(last, static_cast<long>(kCount) - 4) << "upwards it is among the last";
    }
}

TEST(Workers, AStopTakesNoFurtherIndexAndIsHeardOnce) {
    constexpr std::size_t kCount = 10000;
    std::atomic<std::size_t> done{0};
    const auto caller = std::this_thread::get_id();
    bool on_caller = true, stopped = false, asked_after_stop = false;
    EXPECT_FALSE(on_workers(
        kCount,
        [&](std::size_t i) {
            // One step outlasts a few of the caller's rounds, the stop coming meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(i == 20 ? 300 : 1));
            ++done;
        },
        [&] {
            on_caller = on_caller && std::this_thread::get_id() == caller;
            asked_after_stop = asked_after_stop || stopped;
            stopped = done.load() >= 10;
            return !stopped;
        }));
    EXPECT_LT(done.load(), kCount);
    EXPECT_TRUE(on_caller);
    EXPECT_FALSE(asked_after_stop);
}

TEST(Workers, WhatAStepThrowsReachesTheCaller) {
    std::atomic<std::size_t> done{0};
    EXPECT_THROW(on_workers(
                     1000,
                     [&](std::size_t i) {
                         if (i == 3)
                             throw vk::Error("cannot");
                         ++done;
                     },
                     [] { return true; }),
                 vk::Error);
    EXPECT_LT(done.load(), 1000u);
}

// One work off the calling thread: it runs even when the caller says stop at once (it hears the stop itself), the
// caller is asked on its own thread while it goes on, and what it throws reaches the caller.
TEST(Workers, OneWorkOffTheCallerRunsWhateverTheCallerSaysAndItsFailureReachesIt) {
    const auto caller = std::this_thread::get_id();
    for (const bool go_on : {true, false}) {
        SCOPED_TRACE(go_on ? "the caller goes on" : "the caller says stop at once");
        std::atomic<bool> asked{false}, ran{false};
        bool elsewhere = false;
        EXPECT_EQ(vk::backup::while_answering(
                      [&] {
                          ran = true;
                          const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                          while (!asked.load() && std::chrono::steady_clock::now() < give_up)
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      },
                      [&] {
                          elsewhere = elsewhere || std::this_thread::get_id() != caller;
                          asked = true;
                          return go_on;
                      }),
                  go_on);
        EXPECT_TRUE(ran.load()) << "the work was dropped";
        EXPECT_TRUE(asked.load());
        EXPECT_FALSE(elsewhere) << "asked off the calling thread";
    }
    EXPECT_THROW(vk::backup::while_answering([] { throw vk::Error("cannot"); }, [] { return true; }), vk::Error);
}

namespace {

// Files of many small chunks, each a millisecond; counts the chunks read, of all files.
struct SlowHashing : vk::platform::Hashing {
    std::atomic<int> chunks{0};
    std::string sha256_file(std::string_view, const std::function<bool(std::uint64_t)>& progress) override {
        for (std::uint64_t done = 1; done <= 1000; ++done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++chunks;
            if (progress && !progress(done))
                throw vk::Error("stopped");
        }
        return std::string(32, '\0');
    }
    Protected sha256_protected_file(std::string_view path,
                                    const std::function<bool(std::uint64_t)>& progress) override {
        return {sha256_file(path, progress), Protection::Had};
    }
    std::string sha256(std::string_view) override { return std::string(32, '\0'); }
};

} // namespace

// The window's stop, heard on the calling thread, ends the files under way within a chunk, not at their end.
TEST(Workers, AStopFromTheCallerEndsTheFilesUnderWayWithinAChunk) {
    SlowHashing hashing;
    const std::vector<vk::backup::FileToHash> files(2, {"d:\\big.bin", 1000});
    int asked = 0;
    const auto digests =
        vk::backup::hash_files(hashing, files, [&](std::uint64_t, std::uint64_t) { return ++asked < 2; });
    EXPECT_TRUE(digests.stopped);
    EXPECT_TRUE(digests.hex.empty());
    EXPECT_LT(hashing.chunks.load(), 500) << "the files were read to their end";
}
