// The whole program headless on real files: a scratch stick as e:, a target as d:, a system disk as c:.
#pragma once
#include "forms/observer.h"
#include "forms/program.h"
#include "forms/toolkit.h"
#include "platform/posix/services.h"
#include "platform/system.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::test {

// Records every shell call and passes it on to the build's real shell, unless told to fail.
class RecordingShell : public platform::Shell {
  public:
    explicit RecordingShell(platform::Shell& real) : real_(real) {}
    struct Call {
        std::uintptr_t owner;
        std::uint32_t func;
        std::string from, to;
        std::uint16_t flags;
    };
    std::vector<Call> calls;
    std::vector<platform::ShellExecuteRequest> executed;
    std::optional<platform::FileOpOutcome> answer; // set: the shell does nothing and answers this
    bool fail_after_copy = false;                  // the shell does its work, then answers that it was cancelled

    platform::FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from,
                                           std::string_view to, std::uint16_t flags) override;
    bool has_recycle_bin(std::string_view path) override { return real_.has_recycle_bin(path); }
    void execute(const platform::ShellExecuteRequest& request) override;
    bool ansi_holds(char32_t code_point) override { return real_.ansi_holds(code_point); }
    // The folder the user picks, as set by the test; each call recorded with its title.
    std::optional<std::string> picked;
    std::vector<std::string> picker_titles;
    std::optional<std::string> pick_folder(std::uintptr_t, std::string_view title) override {
        picker_titles.emplace_back(title);
        return picked;
    }

  private:
    platform::Shell& real_;
};

// The headless model with a distinct stand-in handle for each loaded form, so an owner can be told apart,
// and a log of what ends: "unload <form>" and "end".
class RecordingFrontEnd : public forms::HeadlessObserver, public forms::HeadlessToolkit {
  public:
    std::vector<std::string> events;
    // Runs where a front end would handle waiting input during long work.
    std::function<void()> on_pump;
    void pump() override {
        HeadlessToolkit::pump();
        if (on_pump)
            on_pump();
    }
    // Input given while long work held the thread and not yet handled: what the user pressed during the copy.
    std::vector<std::function<void()>> waiting_input;
    void discard_input() override { waiting_input.clear(); }
    void form_loaded(forms::Form& form) override;
    void form_unloading(forms::Form& form) override;
    void end_program() override;
    std::uintptr_t owner(const forms::Form& form) override;

  private:
    std::uintptr_t next_handle_ = 0x1000;
    std::map<const forms::Form*, std::uintptr_t> handles_;
};

class FixedClock : public platform::Clock {
  public:
    platform::Date date{2024, 3, 9};
    int hour = 10, minute = 15, second = 3, millisecond = 0;
    platform::Date today() override { return date; }
    // Each reading a millisecond later, so records made in one test keep their order.
    platform::Moment now() override { return {date, hour, minute, second, millisecond++}; }
};

// Random bytes that differ from call to call and are the same in every run, so what a test writes can be compared.
class CountingRandom : public platform::Random {
  public:
    std::string bytes(std::size_t count) override;

  private:
    std::uint64_t state_ = 0;
};

class AppHarness {
  public:
    AppHarness();
    ~AppHarness();

    std::filesystem::path root, stick, target, system_disk;
    std::filesystem::path recycle_bin; // the target's; the stick and c: have none
    FixedClock clock;
    CountingRandom random;
    RecordingFrontEnd front_end;
    platform::System system;
    std::unique_ptr<RecordingShell> shell;
    std::unique_ptr<forms::Program> program;

    // Changes the drive map, volumes or folders before the program starts.
    void configure(const std::function<void(platform::posix::Config&)>& change);

    // A new run of the program: registers the windows and loads and shows the main window.
    forms::Program& start();
    // Ends the running program through the main window's close box.
    void close_main();
    forms::Form& form(const char* name) { return program->form(name); }
    forms::Form* find(const char* name) { return program->find(name); }

    static std::string read(const std::filesystem::path& file);
    static void write(const std::filesystem::path& file, std::string_view bytes);
    std::filesystem::path settings() const { return stick / "+Vemo" / "+Vemokeep" / "+Vemo.ini"; }
    std::filesystem::path initials_file() const; // whichever spelling exists, else the capital one

  private:
    void make_services();
    platform::posix::Config config_;
    std::unique_ptr<platform::SystemServices> services_;
};

// Every regular file below `dir` with its bytes, relative paths as keys; folders as "<dir>/"; without the stick's
// note of its last backups (core/stick_identity.h), which each backup writes after its record.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir,
                                            const std::vector<std::string>& skip = {});

} // namespace vk::test
