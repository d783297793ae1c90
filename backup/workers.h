// Work on a few worker threads, while the calling thread (the window's) keeps answering.
#pragma once
#include <cstddef>
#include <functional>

namespace vk::backup {

// Called between folders or steps so the window can answer; false ends the work early.
using Between = std::function<bool()>;

// How the workers take their indices.
enum class Take {
    Upwards, // each the next, from 0 up
    // Half of them the next from 0 up, the others the next from count-1 down, until they meet: with steps ordered
    // from the dearest, the few long ones and the many short ones go on side by side.
    FromBothEnds,
};

// Calls `each` with 0 .. count-1 on up to four worker threads (no more than the machine has), each taking an
// index as `take` says. Meanwhile the calling thread hears `between` about every 50 ms; once it says false, no
// further index is taken and the call returns false when the steps under way have ended. What `each` throws
// ends the others the same way and is thrown on here.
bool on_workers(std::size_t count, const std::function<void(std::size_t)>& each, const Between& between,
                Take take = Take::Upwards);

// One work off the calling thread, which hears `between` meanwhile, as on_workers has it: with on_workers the one way
// the program works while its window answers. The work runs whatever `between` says, and hears of a stop itself;
// false when `between` said stop. What the work throws is thrown on here.
bool while_answering(const std::function<void()>& work, const Between& between);

} // namespace vk::backup
