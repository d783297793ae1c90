// Random bytes from the kernel's generator, which blocks only until it has been seeded once after boot.
#include "core/error.h"
#include "platform/posix/services.h"
#include <cerrno>
#include <sys/random.h>
#include <system_error>

namespace vk::platform::posix {

std::string PosixRandom::bytes(std::size_t count) {
    std::string out(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::getrandom(out.data() + done, count - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw Error("no random bytes: " + std::generic_category().message(errno));
        done += static_cast<std::size_t>(got);
    }
    return out;
}

} // namespace vk::platform::posix
