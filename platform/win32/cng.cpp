// bcrypt.dll on first use.
#include "platform/win32/cng.h"
#include "core/error.h"
#include "platform/win32/system_library.h"
#include <string>

namespace vk::platform::win32 {
namespace {

template <typename Function> void take(HMODULE module, const char* name, Function& out) {
    out = entry_point<Function>(module, name);
    if (!out)
        throw Error(std::string("bcrypt.dll has no ") + name + " (error " + std::to_string(GetLastError()) + ")");
}

Cng load() {
    const HMODULE module = load_system_library(L"bcrypt.dll");
    if (!module)
        throw Error("cannot load bcrypt.dll (error " + std::to_string(GetLastError()) + ")");
    Cng cng{};
    take(module, "BCryptOpenAlgorithmProvider", cng.open_algorithm_provider);
    take(module, "BCryptCreateHash", cng.create_hash);
    take(module, "BCryptHashData", cng.hash_data);
    take(module, "BCryptFinishHash", cng.finish_hash);
    take(module, "BCryptDestroyHash", cng.destroy_hash);
    take(module, "BCryptGenRandom", cng.gen_random);
    return cng;
}

} // namespace

const Cng& cng() {
    // Thread-safe once: a failure leaves it to the next call to try again.
    static const Cng loaded = load();
    return loaded;
}

} // namespace vk::platform::win32
