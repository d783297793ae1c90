// SHA-256 of files on the drive folders and of texts, and a manifest that the real `sha256sum -c` accepts.
#include "core/error.h"
#include "core/manifest.h"
#include "tests/platform_posix/posix_fixture.h"
#include "tests/support/sha256_vectors.h"
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace vk::test {
namespace {

using Hashing = PosixDrivesTest;
using manifest::hex;

TEST_F(Hashing, KnownDigestsOfTextsAndFiles) {
    for (const Sha256Vector& v : kSha256Vectors) {
        SCOPED_TRACE(v.bytes);
        EXPECT_EQ(hex(system.hashing->sha256(v.bytes)), v.digest);
        put(d / "Sub" / "v.bin", v.bytes);
        // A Windows path, matched without regard to case as everywhere.
        EXPECT_EQ(hex(system.hashing->sha256_file("D:\\sub\\V.BIN", nullptr)), v.digest);
    }
}

TEST_F(Hashing, ReadsALargeFileChunkByChunkAndTellsHowFar) {
    put(d / "big.bin", pattern());
    std::vector<std::uint64_t> heard;
    const std::string digest = system.hashing->sha256_file("d:\\big.bin", [&](std::uint64_t done) {
        heard.push_back(done);
        return true;
    });
    EXPECT_EQ(hex(digest), kPatternDigest);
    const std::uint64_t chunk = platform::Hashing::kChunk;
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{chunk, 2 * chunk, 3 * chunk, kPatternSize}));
    EXPECT_EQ(hex(system.hashing->sha256(pattern())), kPatternDigest);
}

TEST_F(Hashing, StopsWhenProgressSaysSo) {
    put(d / "big.bin", pattern());
    int calls = 0;
    try {
        system.hashing->sha256_file("d:\\big.bin", [&](std::uint64_t) { return ++calls < 2; });
        ADD_FAILURE() << "not stopped";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "stopped");
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(Hashing, RefusesWhatIsNoReadableFile) {
    std::filesystem::create_directories(d / "folder");
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0); // would wait for a writer forever if opened plainly
    for (const char* path : {"d:\\missing.txt", "d:\\folder", "d:\\pipe", "x:\\a.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(system.hashing->sha256_file(path, nullptr), Error);
    }
}

// The check hashes on a worker thread while the interface thread goes on with the services.
TEST_F(Hashing, HashesOnAWorkerThreadWhileTheInterfaceThreadWorks) {
    const std::string other(kPatternSize, 'x');
    put(d / "big.bin", pattern());
    put(d / "other.bin", other);
    const std::string other_digest = hex(system.hashing->sha256(other));
    std::string worker_digests;
    std::thread worker([&] {
        for (int i = 0; i < 4; ++i)
            worker_digests += hex(system.hashing->sha256_file("d:\\big.bin", nullptr)) + " ";
    });
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hex(system.hashing->sha256_file("d:\\other.bin", nullptr)), other_digest);
        EXPECT_EQ(system.files->list_folder("d:\\").size(), 2u);
    }
    worker.join();
    std::string expected;
    for (int i = 0; i < 4; ++i)
        expected += std::string(kPatternDigest) + " ";
    EXPECT_EQ(worker_digests, expected);
}

// The user's promise: `sha256sum -c` run in the target's +Vemokeep checks a backup without the program.
TEST_F(Hashing, Sha256sumChecksTheManifestInTheTargetFolder) {
    if (std::system("command -v sha256sum >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sha256sum";
    const std::string folder = "+Vemokeep_2026-12-22";
    const std::filesystem::path target = d / "+Vemokeep";
    const std::map<std::string, std::string> files = {
        {"a.txt", "a"},
        {"empty", ""},
        {"Sub/deeper/b c.txt", "b"},
        {"\xC3\x9C"
         "bersicht/\xE6\x97\xA5\xE6\x9C\xAC.txt",
         "c"},
        {"new\nline", "d"},
        {"carriage return\r", "e"}, // a bare CR at the end would read as a line end
        {"back\\slash", "f"},       // a Linux name only: Windows reads the backslash as a separator
        {"big.bin", pattern()},
    };
    std::vector<manifest::Entry> entries;
    for (const auto& [path, content] : files) {
        put(target / folder / path, content);
        std::string windows = "d:\\+Vemokeep\\" + folder + "\\" + path;
        std::replace(windows.begin(), windows.end(), '/', '\\');
        const std::string digest = path.find('\\') == std::string::npos ? system.hashing->sha256_file(windows, nullptr)
                                                                        : system.hashing->sha256(content);
        entries.push_back({path, hex(digest)});
    }
    put(target / manifest::file_name(folder), manifest::write(folder, entries));

    const std::string check = "cd '" + target.string() + "' && sha256sum --strict --quiet -c '" +
                              manifest::file_name(folder) + "' >'" + (d / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << bytes(d / "out.txt");
    // It must be able to fail: one byte changed in the file with the escaped name.
    put(target / folder / "new\nline", "D");
    EXPECT_NE(std::system(check.c_str()), 0);
    EXPECT_NE(bytes(d / "out.txt").find("FAILED"), std::string::npos) << bytes(d / "out.txt");
}

} // namespace
} // namespace vk::test
