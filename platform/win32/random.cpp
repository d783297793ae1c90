// Random bytes from the system's preferred generator, which needs no provider opened first.
#include "core/error.h"
#include "platform/win32/cng.h"
#include "platform/win32/services.h"
#include <algorithm>

namespace vk::platform::win32 {

std::string Win32Random::bytes(std::size_t count) {
    std::string out(count, '\0');
    std::size_t done = 0;
    // The count is a ULONG: more than it holds comes in parts.
    while (done < count) {
        const ULONG part = static_cast<ULONG>(std::min<std::size_t>(count - done, 1u << 30));
        const NTSTATUS status = cng().gen_random(nullptr, reinterpret_cast<PUCHAR>(out.data() + done), part,
                                                 BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (!BCRYPT_SUCCESS(status))
            throw Error("no random bytes (status " + std::to_string(static_cast<unsigned long>(status)) + ")");
        done += part;
    }
    return out;
}

} // namespace vk::platform::win32
