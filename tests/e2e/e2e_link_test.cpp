// The real exe under Wine with "link unchanged files": a repeat backup shares what did not change with the last
// one, file identity and all, copies the rest, and every backup stays whole, kept and pruned as any other.
#include "tests/e2e/stick.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace vk::e2e {
namespace {

constexpr const char* kLinkOn = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[Linking]\r\nLink=1\r\n";
constexpr const char* kLinkOff = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[Linking]\r\nLink=0\r\n";
constexpr const char* kLinkKeepThree = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[frmBackups]\r\nOption1=0\r\n"
                                       "Option2=-1\r\nOption3=0\r\n[Linking]\r\nLink=1\r\n";

// Starts a program of the machine's own: Wine starts Unix programs as well, but cannot wait for them.
bool start_unix(const std::wstring& program, const std::wstring& arguments) {
    std::wstring command = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The immutable mark set (+i) or cleared (-i) on all of the backup `name` through the suite's script, which says in
// `done` when it has. Not probed with a link: Wine cannot delete a further name of a protected file again.
bool pin(const std::wstring& script, const std::wstring& how, const std::wstring& name, const std::wstring& done) {
    DeleteFileW(done.c_str());
    return start_unix(script, how + L" " + name) &&
           wait_until([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10s) &&
           read_file(done) == utf8(how) + "\n";
}

// The sequence a backup's record gives it; empty without a record.
std::string sequence_of(const std::wstring& folder) {
    return record_at(folder + L".ini")["Sequence"];
}

class Link : public Stick {
  protected:
    void SetUp() override {
        Stick::SetUp();
        write_file(on_stick(L"note.txt"), "one file\r\n");
        make_folder(on_stick(L"Docs"));
        write_file(on_stick(L"Docs\\a.bin"), random_bytes(5000, 3));
        write_file(on_stick(L"Docs\\b.bin"), random_bytes(7000, 4));
        make_folder(on_stick(L"+Vemo"));
        make_folder(on_stick(kProgramFolder));
        write_file(settings_path(), kLinkOn);
    }
    // One run of the program onto `drive`; the new backup's folder, empty when it did not succeed.
    std::wstring run(const std::wstring& drive = L"") {
        const std::wstring onto = drive.empty() ? target_ : drive;
        const auto before = names_in(keep(onto));
        HWND main = start();
        if (!main || !back_up(main, letter_of(onto), kEnglish))
            return L"";
        const bool success = reports_success(main, kEnglish);
        if (!success)
            note("the backup onto " + utf8(onto) + " failed: " + utf8(reason_line(main, kEnglish)));
        PostMessageW(main, WM_CLOSE, 0, 0);
        expect_program_ends();
        for (const std::wstring& name : names_in(keep(onto)))
            if (success && name.find(L'.') == std::wstring::npos &&
                std::find(before.begin(), before.end(), name) == before.end())
                return path::join(keep(onto), name);
        return L"";
    }
    std::wstring keep(const std::wstring& drive = L"") const {
        return path::join(drive.empty() ? target_ : drive, L"+Vemokeep");
    }
    // The stick as a backup holds it: its settings file aside, which the program rewrites when it ends. Wine
    // shows the deny entry that every file of a backup made with linking carries as its read-only mark (Windows
    // does not): that mark aside. The stick's files here have none.
    Tree content(const std::wstring& folder) const {
        Tree tree = snapshot(folder);
        tree.erase(from_root(path::join(kProgramFolder, L"+Vemo.ini")));
        for (auto& [relative, entry] : tree)
            if (!entry.folder)
                entry.attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        return tree;
    }
};

// The manifest's line for `relative` ("Docs/a.bin") in the backup `folder`: its digest.
std::string manifest_digest(const std::wstring& folder, const std::string& relative) {
    const std::string text = read_file(folder + L".sha256");
    const std::string name = utf8(folder.substr(folder.find_last_of(L'\\') + 1));
    const std::size_t at = text.find("  " + name + "/" + relative + "\n");
    return at == std::string::npos || at < 64 ? std::string() : text.substr(at - 64, 64);
}

} // namespace

TEST_F(Link, ASecondBackupSharesEveryUnchangedFileAndHoldsTheChangedAndAddedAsCopies) {
    const std::wstring first = run();
    ASSERT_FALSE(first.empty());
    write_file(on_stick(L"Docs\\a.bin"), random_bytes(6000, 5));
    write_file(on_stick(L"added.txt"), "new\r\n");
    const Tree stick = content(stick_);
    const std::wstring second = run();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(differences(stick, content(second), Folders::AnyAttributes), std::vector<std::string>{});
    for (const wchar_t* file : {L"note.txt", L"Docs\\b.bin"}) {
        const auto a = identity_of(path::join(first, file)), b = identity_of(path::join(second, file));
        ASSERT_TRUE(a && b) << utf8(file);
        EXPECT_TRUE(a->same_file(*b)) << utf8(file);
        EXPECT_EQ(b->links, 2u) << utf8(file);
    }
    for (const wchar_t* file : {L"Docs\\a.bin", L"added.txt"}) {
        const auto b = identity_of(path::join(second, file));
        ASSERT_TRUE(b) << utf8(file);
        EXPECT_EQ(b->links, 1u) << utf8(file);
    }
    EXPECT_EQ(read_file(path::join(first, L"Docs\\a.bin")), random_bytes(5000, 3)) << "the first backup as it was";
    // The copies are protected as the links are, which the records say: a later backup shares them as they are.
    for (const std::wstring& folder : {first, second}) {
        auto record = record_at(folder + L".ini");
        EXPECT_EQ(record["Protected"], record["Files"]) << utf8(folder);
    }

    // With the option off, a full copy that shares nothing.
    write_file(settings_path(), kLinkOff);
    const std::wstring third = run();
    ASSERT_FALSE(third.empty());
    for (const wchar_t* file : {L"note.txt", L"Docs\\b.bin", L"added.txt"}) {
        const auto c = identity_of(path::join(third, file));
        ASSERT_TRUE(c) << utf8(file);
        EXPECT_EQ(c->links, 1u) << utf8(file);
    }
}

// A file that refuses a further name, as one with NTFS's 1023 links does, is copied instead: the backup is complete
// and no failure. The earlier backup's files are marked immutable for it, by the suite's script.
TEST_F(Link, FilesThatRefuseALinkAreCopiedAndTheBackupIsComplete) {
    const std::wstring pin_script = env(L"VEMOKEEP_E2E_PIN");
    if (pin_script.empty())
        GTEST_SKIP() << "the target's file system cannot refuse links here";
    const std::wstring first = run();
    ASSERT_FALSE(first.empty());
    const std::wstring name = first.substr(first.find_last_of(L'\\') + 1);
    const std::wstring done = path::join(target_, L".pinned");
    // The mark taken off again whatever the test finds.
    const struct Pinned {
        const std::wstring &script, &name, &done;
        ~Pinned() {
            EXPECT_TRUE(pin(script, L"-i", name, done)) << "the mark is still on";
            DeleteFileW(done.c_str());
        }
    } pinned{pin_script, name, done};
    ASSERT_TRUE(pin(pin_script, L"+i", name, done)) << "the first backup's files are not marked";
    const Tree stick = content(stick_);
    const std::wstring second = run();
    ASSERT_FALSE(second.empty()) << "the backup failed";
    EXPECT_EQ(differences(stick, content(second), Folders::AnyAttributes), std::vector<std::string>{});
    for (const wchar_t* file : {L"note.txt", L"Docs\\a.bin", L"Docs\\b.bin"}) {
        const auto a = identity_of(path::join(first, file)), b = identity_of(path::join(second, file));
        ASSERT_TRUE(a && b) << utf8(file);
        EXPECT_FALSE(a->same_file(*b)) << utf8(file) << " is shared";
        EXPECT_EQ(b->links, 1u) << utf8(file);
    }
    EXPECT_EQ(record_at(second + L".ini")["Linked"], "0");
}

// Keeping goes by the records' sequence, and a pruned backup's name is taken again by a later one of the same day:
// the backups are told apart by the sequence their records carry. What went to the Recycle Bin still holds its
// names there, so the files' link counts do not drop.
TEST_F(Link, KeepingTheLastThreeOfFiveLinkedBackupsLeavesThoseThreeWhole) {
    write_file(settings_path(), kLinkKeepThree);
    std::map<std::string, Tree> made; // by sequence
    for (int i = 0; i < 5; ++i) {
        write_file(on_stick(L"Docs\\a.bin"), random_bytes(5000 + static_cast<std::size_t>(i), 10u + i));
        const Tree stick = content(stick_);
        const std::wstring folder = run();
        ASSERT_FALSE(folder.empty()) << "run " << i;
        made.emplace(sequence_of(folder), stick);
    }
    ASSERT_EQ(made.size(), 5u) << "each run its own sequence";
    std::vector<std::string> kept_sequences;
    std::vector<Identity> notes;
    for (const std::wstring& name : names_in(keep())) {
        const std::wstring folder = path::join(keep(), name);
        if (name.find(L'.') != std::wstring::npos)
            continue;
        const std::string sequence = sequence_of(folder);
        SCOPED_TRACE("the backup of sequence " + sequence);
        kept_sequences.push_back(sequence);
        ASSERT_TRUE(made.contains(sequence));
        EXPECT_EQ(differences(made[sequence], content(folder), Folders::AnyAttributes), std::vector<std::string>{});
        const auto note = identity_of(path::join(folder, L"note.txt"));
        ASSERT_TRUE(note);
        notes.push_back(*note);
    }
    std::sort(kept_sequences.begin(), kept_sequences.end());
    EXPECT_EQ(kept_sequences, (std::vector<std::string>{"3", "4", "5"})) << "the newest three kept";
    ASSERT_EQ(notes.size(), 3u);
    for (const Identity& other : notes)
        EXPECT_TRUE(notes.front().same_file(other)) << "the kept backups share their unchanged files still";
}

// Content decides: a stick file written anew with its size and time kept (as an encrypted container's program
// does) is copied, and the new backup's manifest, which tests/e2e/run-e2e.sh checks with sha256sum on O:, holds
// its new content.
TEST_F(Link, AFileRewrittenWithItsTimePutBackIsCopiedWithItsNewContent) {
    const std::wstring checked = env(L"VEMOKEEP_E2E_CHECKED");
    const std::wstring onto = checked.empty() ? target_ : checked;
    write_file(initials_path(), "\"LINK\"\r\n"); // folder names of their own beside the other cases' on O:
    const std::wstring first = run(onto);
    ASSERT_FALSE(first.empty());
    const std::string rewritten = random_bytes(5000, 99);
    rewrite_keeping_time(on_stick(L"Docs\\a.bin"), rewritten);
    const std::wstring second = run(onto);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(read_file(path::join(second, L"Docs\\a.bin")), rewritten);
    EXPECT_EQ(read_file(path::join(first, L"Docs\\a.bin")), random_bytes(5000, 3)) << "the first backup as it was";
    const auto a = identity_of(path::join(first, L"Docs\\a.bin")), b = identity_of(path::join(second, L"Docs\\a.bin"));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->same_file(*b));
    const auto c = identity_of(path::join(first, L"Docs\\b.bin")), d = identity_of(path::join(second, L"Docs\\b.bin"));
    ASSERT_TRUE(c && d);
    EXPECT_TRUE(c->same_file(*d)) << "what did not change is still shared";
    const std::string old_digest = manifest_digest(first, "Docs/a.bin"), new_digest = manifest_digest(second, "Docs/a.bin");
    EXPECT_EQ(old_digest.size(), 64u);
    EXPECT_EQ(new_digest.size(), 64u);
    EXPECT_NE(old_digest, new_digest);
}

// Only a sound earlier backup is shared: one whose manifest is gone vouches for nothing.
TEST_F(Link, ABackupWhoseManifestWasDeletedIsNotShared) {
    const std::wstring first = run();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(DeleteFileW((first + L".sha256").c_str()));
    const Tree stick = content(stick_);
    const std::wstring second = run();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(differences(stick, content(second), Folders::AnyAttributes), std::vector<std::string>{});
    for (const wchar_t* file : {L"note.txt", L"Docs\\a.bin", L"Docs\\b.bin"}) {
        const auto a = identity_of(path::join(first, file)), b = identity_of(path::join(second, file));
        ASSERT_TRUE(a && b) << utf8(file);
        EXPECT_FALSE(a->same_file(*b)) << utf8(file) << " is shared";
    }
    EXPECT_EQ(record_at(second + L".ini")["Linked"], "0");
}

// Two stick folders with one identity file (a stick copied whole after its first backup), mapped in turn at one
// letter, so with one serial too: each keeps "the last 3" of its own and never recycles or shares the other's.
TEST_F(Link, TwoSticksWithOneIdentityKeepEachOthersBackups) {
    write_file(settings_path(), kLinkKeepThree);
    const std::wstring other = on_target(L"other stick"), parked = on_target(L"parked stick");
    const auto swap_sticks = [&] {
        make_folder(parked);
        copy_tree(stick_, parked);
        wipe(stick_);
        copy_tree(other, stick_);
        wipe(other);
        copy_tree(parked, other);
        wipe(parked);
        RemoveDirectoryW(parked.c_str());
    };
    const std::wstring identity_file = in_home(path::join(kProgramFolder, L"+Vemokeep_ID.txt"));
    const std::wstring a1 = run();
    ASSERT_FALSE(a1.empty());
    make_folder(other);
    copy_tree(stick_, other);
    const std::string shared_identity = read_file(identity_file);
    const std::wstring a2 = run();
    ASSERT_FALSE(a2.empty());
    swap_sticks();
    const std::wstring b1 = run();
    ASSERT_FALSE(b1.empty());
    EXPECT_NE(read_file(identity_file), shared_identity) << "the copy took an identity of its own";
    const auto x = identity_of(path::join(a2, L"note.txt")), y = identity_of(path::join(b1, L"note.txt"));
    ASSERT_TRUE(x && y);
    EXPECT_FALSE(x->same_file(*y)) << "shared with the other stick's backup";
    swap_sticks();
    std::vector<std::wstring> made{a1, a2, b1};
    for (int i = 0; i < 2; ++i) {
        made.push_back(run()); // the first stick's third and fourth: its first goes
        ASSERT_FALSE(made.back().empty());
    }
    EXPECT_EQ(read_file(identity_file), shared_identity);
    EXPECT_FALSE(exists(a1)) << "the first stick's oldest recycled";
    EXPECT_TRUE(exists(b1)) << "the other stick's backup stays";
    swap_sticks();
    for (int i = 0; i < 3; ++i) {
        made.push_back(run()); // the copy's second to fourth: its first goes
        ASSERT_FALSE(made.back().empty());
    }
    EXPECT_FALSE(exists(b1)) << "the copy's oldest recycled";
    for (std::size_t i = 1; i < made.size(); ++i)
        if (made[i] != b1) {
            EXPECT_TRUE(exists(made[i])) << utf8(made[i]);
        }
    wipe(other);
    RemoveDirectoryW(other.c_str());
}

} // namespace vk::e2e
