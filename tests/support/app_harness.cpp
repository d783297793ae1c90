// Headless program on scratch drives.
#include "tests/support/app_harness.h"
#include "core/own_folder.h"
#include "core/stick_identity.h"
#include "platform/posix/services.h"
#include "tests/support/program.h"
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace vk::test {

platform::FileOpOutcome RecordingShell::file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from,
                                                       std::string_view to, std::uint16_t flags) {
    calls.push_back({owner, func, std::string(from), std::string(to), flags});
    if (answer)
        return *answer;
    const auto outcome = real_.file_operation(owner, func, from, to, flags);
    return fail_after_copy ? platform::FileOpOutcome{0, true} : outcome;
}

void RecordingShell::execute(const platform::ShellExecuteRequest& request) {
    executed.push_back(request);
}

std::string CountingRandom::bytes(std::size_t count) {
    // splitmix64: consecutive states give unrelated-looking bytes.
    std::string out;
    while (out.size() < count) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        for (int i = 0; i < 8 && out.size() < count; ++i, z >>= 8)
            out += static_cast<char>(z & 0xFF);
    }
    return out;
}

void RecordingFrontEnd::form_loaded(forms::Form& form) {
    handles_[&form] = next_handle_ += 4;
}

void RecordingFrontEnd::form_unloading(forms::Form& form) {
    handles_.erase(&form);
    events.push_back("unload " + form.name());
}

std::uintptr_t RecordingFrontEnd::owner(const forms::Form& form) {
    const auto it = handles_.find(&form);
    return it == handles_.end() ? 0 : it->second;
}

void RecordingFrontEnd::end_program() {
    events.push_back("end");
    HeadlessObserver::end_program();
}

AppHarness::AppHarness() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("vk-app-" + std::to_string(rd()) + std::to_string(rd()));
    stick = root / "stick";
    target = root / "target";
    system_disk = root / "c";
    recycle_bin = root / "recycled-d";
    for (const auto& dir : {stick, target, system_disk})
        fs::create_directories(dir);
    config_.drives = {{'c', system_disk.string()}, {'d', target.string()}, {'e', stick.string()}};
    config_.labels = {{'e', "STICK"}};
    config_.recycle_bins = {{'d', recycle_bin.string()}};
    config_.working_directory = "e:\\";
    config_.program_folder = "e:\\";
    make_services();
}

void AppHarness::make_services() {
    services_ = std::make_unique<platform::posix::PosixServices>(config_);
    system = services_->system();
    shell = std::make_unique<RecordingShell>(*system.shell);
    system.shell = shell.get();
    system.clock = &clock;
    system.random = &random;
}

void AppHarness::configure(const std::function<void(platform::posix::Config&)>& change) {
    change(config_);
    make_services();
}

AppHarness::~AppHarness() {
    program.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

forms::Program& AppHarness::start() {
    program.reset();
    front_end.ended = false;
    front_end.events.clear();
    program = start_program(front_end, front_end, system);
    return *program;
}

void AppHarness::close_main() {
    program->form("Hauptform").request_close();
}

std::string AppHarness::read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void AppHarness::write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

fs::path AppHarness::initials_file() const {
    const fs::path folder = stick / "+Vemo" / "+Vemokeep";
    for (const char* name : {"+Vemokeep_Initialen.txt", "+Vemokeep_initialen.txt"})
        if (fs::exists(folder / name))
            return folder / name;
    return folder / "+Vemokeep_Initialen.txt";
}

std::map<std::string, std::string> snapshot(const fs::path& dir, const std::vector<std::string>& skip) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), dir).generic_string();
        if (it->is_directory())
            rel += "/";
        // The stick's note of its last backups is written after each backup: what the backup holds is the one
        // before. The clone tests read it themselves.
        bool skipped = rel == vk::own_folder::file(vk::stick_identity::kLastBackupsName);
        for (const auto& s : skip)
            skipped = skipped || rel.rfind(s, 0) == 0;
        if (skipped) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory())
            files[rel] = "";
        else
            files[rel] = AppHarness::read(it->path());
    }
    return files;
}

} // namespace vk::test
