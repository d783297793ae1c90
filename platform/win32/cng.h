// The few CNG (bcrypt) functions the digests and the random bytes use. bcrypt.dll is loaded on their first use,
// not at start-up, which needs neither.
#pragma once
#include <windows.h>
// after windows.h
#include <bcrypt.h>

namespace vk::platform::win32 {

struct Cng {
    decltype(&BCryptOpenAlgorithmProvider) open_algorithm_provider;
    decltype(&BCryptCreateHash) create_hash;
    decltype(&BCryptHashData) hash_data;
    decltype(&BCryptFinishHash) finish_hash;
    decltype(&BCryptDestroyHash) destroy_hash;
    decltype(&BCryptGenRandom) gen_random;
};

// The functions, from bcrypt.dll in the system folder, loaded once for the process on any thread; the
// library stays until the process ends. Throws vk::Error when it or one of them cannot be had.
const Cng& cng();

} // namespace vk::platform::win32
