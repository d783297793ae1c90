// SHA-256 through the system's CNG under Wine: known digests, a file read in chunks, names outside the ANSI
// code page and paths past MAX_PATH, and what is no readable file.
#include "core/error.h"
#include "core/manifest.h"
#include "platform/system.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include "tests/support/sha256_vectors.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <windows.h>

namespace vk {
namespace {

namespace fs = std::filesystem;
using manifest::hex;
using test::kPatternDigest;
using test::kPatternSize;
using test::pattern;

void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class Win32Hashing : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("vk-hash-" + std::to_string(random()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Joined as text: a std::filesystem::path would reinterpret the UTF-8 bytes of a name.
    std::string at(const std::string& relative) const {
        return platform::win32::from_wide(root_.wstring()) + "\\" + relative;
    }

    std::unique_ptr<platform::SystemServices> services_ = platform::make_system_services();
    platform::System sys_ = services_->system();
    fs::path root_;
};

TEST_F(Win32Hashing, KnownDigestsOfTextsAndFiles) {
    for (const test::Sha256Vector& v : test::kSha256Vectors) {
        SCOPED_TRACE(v.bytes);
        EXPECT_EQ(hex(sys_.hashing->sha256(v.bytes)), v.digest);
        put(root_ / "v.bin", v.bytes);
        EXPECT_EQ(hex(sys_.hashing->sha256_file(at("v.bin"), nullptr)), v.digest);
    }
}

TEST_F(Win32Hashing, ReadsALargeFileChunkByChunkAndStopsWhenTold) {
    put(root_ / "big.bin", pattern());
    std::vector<std::uint64_t> heard;
    const std::string digest = sys_.hashing->sha256_file(at("big.bin"), [&](std::uint64_t done) {
        heard.push_back(done);
        return true;
    });
    EXPECT_EQ(hex(digest), kPatternDigest);
    const std::uint64_t chunk = platform::Hashing::kChunk;
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{chunk, 2 * chunk, 3 * chunk, kPatternSize}));
    EXPECT_EQ(hex(sys_.hashing->sha256(pattern())), kPatternDigest);

    int calls = 0;
    try {
        sys_.hashing->sha256_file(at("big.bin"), [&](std::uint64_t) { return ++calls < 2; });
        ADD_FAILURE() << "not stopped";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "stopped");
    }
    EXPECT_EQ(calls, 2);
}

// The backup may hold what the ANSI functions cannot name: names outside the code page, paths past MAX_PATH.
TEST_F(Win32Hashing, ReadsEveryNameTheBackupMayHold) {
    put(root_ / L"\u03A9mega \u65E5\u672C.txt", "abc");
    EXPECT_EQ(hex(sys_.hashing->sha256_file(at("\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC.txt"), nullptr)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::wstring deep = L"\\\\?\\" + root_.wstring();
    std::string relative;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "folder " + std::to_string(i) + std::string(50, 'x');
        deep += L"\\" + platform::win32::to_wide(name);
        relative += name + "/"; // forward slashes as Files takes them
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << GetLastError();
    }
    const std::wstring file = deep + L"\\deep.txt";
    ASSERT_GT(file.size(), static_cast<std::size_t>(MAX_PATH) + 4);
    {
        const platform::win32::FileHandle out(
            CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(out) << GetLastError();
        DWORD wrote = 0;
        ASSERT_TRUE(WriteFile(out.get(), "abc", 3, &wrote, nullptr));
    }
    EXPECT_EQ(hex(sys_.hashing->sha256_file(at(relative + "deep.txt"), nullptr)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(Win32Hashing, RefusesWhatIsNoReadableFile) {
    fs::create_directories(root_ / "folder");
    // "nul" in any folder is the device: it would read as an empty file.
    for (const std::string& path : {at("missing.txt"), at("folder"), at("nul")}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(sys_.hashing->sha256_file(path, nullptr), Error);
    }
}

} // namespace
} // namespace vk

namespace vk {
namespace {

// A file read for sharing: its digest as any read gives it, and its protection set, since a new file has none.
// Windows finds the deny entry on the next read (Had, on the checklist); Wine does not keep it as an entry, and as
// root here nothing stops a write either, so here the second read sets it again: never refused.
TEST_F(Win32Hashing, AProtectedReadSetsTheProtectionAndGivesTheDigest) {
    put(root_ / "shared.bin", pattern());
    const auto first = sys_.hashing->sha256_protected_file(at("shared.bin"), nullptr);
    EXPECT_EQ(hex(first.digest), kPatternDigest);
    EXPECT_EQ(first.protection, platform::Hashing::Protection::Set);
    const auto second = sys_.hashing->sha256_protected_file(at("shared.bin"), nullptr);
    EXPECT_EQ(hex(second.digest), kPatternDigest);
    EXPECT_NE(second.protection, platform::Hashing::Protection::Refused);
    EXPECT_THROW(sys_.hashing->sha256_protected_file(at("missing.bin"), nullptr), Error);
    SetFileAttributesW((root_.wstring() + L"\\shared.bin").c_str(), FILE_ATTRIBUTE_NORMAL); // Wine made it read-only
}

} // namespace
} // namespace vk
