// Known SHA-256 digests that every build's hashing must give: the standard's short messages, and a file of a few
// chunks whose digest `sha256sum` gave when the tests were written.
#pragma once
#include <cstddef>
#include <string>

namespace vk::test {

struct Sha256Vector {
    std::string bytes;
    const char* digest;
};

inline const Sha256Vector kSha256Vectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

// 3 MiB and a part chunk of bytes that repeat every 251, so no two chunks are alike.
constexpr std::size_t kPatternSize = 3 * 1024 * 1024 + 4321;
constexpr const char* kPatternDigest = "2e707f254f11ed4f35495d1f46bb5faee7f08b3311f5da260002a941f669ad7f";
inline std::string pattern() {
    std::string bytes(kPatternSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

} // namespace vk::test
