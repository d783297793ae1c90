// Check-a-backup window.
#include "inspecting/frm_check.h"
#include "core/text.h"
#include "core/window_names.h"
#include "forms/fit.h"
#include "forms/program.h"
#include "language/language.h"
#include "language/texts.h"
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vk::inspecting {

using forms::Font;
using forms::Kind;
using language::Language;
using vk::text::replaced;

namespace {

constexpr language::Text kTexts[] = {
    {"", "+Sicherung pr\u00fcfen", "+Check a backup"},
    {FrmCheck::kCheckButton, "Pr\u00fcfen", "Check"},
    {FrmCheck::kCancelButton, "Abbrechen", "Cancel"},
    {FrmCheck::kCloseButton, "Schlie\u00dfen", "Close"},
};

// The list's and the result's texts ({date}, {size}, {count}, {drive} and {path} filled in).
enum class Message {
    Backup,
    BackupOneFile,
    NoBackup,
    NoDrive,
    Intact,
    IntactOne,
    Changed,
    Missing,
    Added,
    MissingEmptyFolders,
    MissingOneEmptyFolder,
    AddedFolders,
    AddedOneFolder,
    Damaged,
    NoManifest,
    Linked,
    Cancelled,
    Unreadable,
};

// clang-format off
constexpr language::KeyedText<Message> kMessages[] = {
    {Message::Backup, "{date}  {size}  {count} Dateien", "{date}  {size}  {count} files"},
    {Message::BackupOneFile, "{date}  {size}  1 Datei", "{date}  {size}  1 file"},
    {Message::NoBackup, "Keine Sicherung dieses Sticks auf {drive}", "No backup of this stick on {drive}"},
    {Message::NoDrive, "Kein Ziellaufwerk gew\u00e4hlt", "No target drive chosen"},
    {Message::Intact, "Unversehrt: {count} Dateien", "Intact: {count} files"},
    {Message::IntactOne, "Unversehrt: 1 Datei", "Intact: 1 file"},
    {Message::Changed, "Ge\u00e4ndert: {count}, zuerst: {path}", "Changed: {count}, first: {path}"},
    {Message::Missing, "Fehlt: {count}, zuerst: {path}", "Missing: {count}, first: {path}"},
    {Message::Added, "Hinzugef\u00fcgt: {count}, zuerst: {path}", "Added: {count}, first: {path}"},
    {Message::MissingEmptyFolders, "Fehlt: {count} leere Ordner", "Missing: {count} empty folders"},
    {Message::MissingOneEmptyFolder, "Fehlt: 1 leerer Ordner", "Missing: 1 empty folder"},
    {Message::AddedFolders, "Hinzugef\u00fcgt: {count} Ordner", "Added: {count} folders"},
    {Message::AddedOneFolder, "Hinzugef\u00fcgt: 1 Ordner", "Added: 1 folder"},
    {Message::Damaged, "Das Pr\u00fcfprotokoll ist besch\u00e4digt", "The manifest is damaged"},
    {Message::NoManifest, "Kein Pr\u00fcfprotokoll", "No manifest"},
    {Message::Linked, "Die Sicherung ist ein Verweis an einen anderen Ort", "The backup is a link to another place"},
    {Message::Cancelled, "Pr\u00fcfung abgebrochen", "Check cancelled"},
    {Message::Unreadable, "Nicht lesbar: {path}", "Cannot read {path}"},
};
// clang-format on

static_assert(language::in_key_order(kMessages, Message::Unreadable));

const char* text(Message message, Language language) {
    return vk::language::keyed_text(kMessages, message, language);
}

constexpr double kResultWidth = 4215; // the result's lines, twips

// Digits in groups of three, as each language writes them: 3,007 and 3.007.
std::string grouped(std::uint64_t number, Language language) {
    const char separator = language == Language::German ? '.' : ',';
    std::string digits = std::to_string(number), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Megabytes of 2^20 bytes with one decimal, as the main window gives sizes.
std::string megabytes(std::uint64_t bytes, Language language) {
    const std::uint64_t tenths = (bytes / 1024 * 10 + 512) / 1024;
    return grouped(tenths / 10, language) + (language == Language::German ? ',' : '.') + std::to_string(tenths % 10) +
           " MB";
}

// yyyy-mm-dd as the record has it; German writes dd.mm.yyyy.
std::string date_shown(const std::string& date, Language language) {
    if (language != Language::German || date.size() != 10)
        return date;
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

std::string backup_line(const backup::KnownBackup& backup, Language language) {
    const backup_record::Record& r = backup.record;
    std::string line = text(r.files == 1 ? Message::BackupOneFile : Message::Backup, language);
    line = replaced(line, "{date}", date_shown(r.date, language));
    line = replaced(line, "{size}", megabytes(r.bytes, language));
    return replaced(line, "{count}", grouped(r.files, language));
}

// One line within the result's width.
std::string fitted(forms::Toolkit& toolkit, const Font& font, const std::string& line, const std::string& path) {
    return forms::fit_path(toolkit, font, line, path, kResultWidth);
}

// What an inspection found, a line for each kind of difference.
std::string result_text(const backup::Inspection& c, Language language, forms::Toolkit& toolkit, const Font& font) {
    if (c.stopped)
        return text(Message::Cancelled, language);
    if (!c.unreadable.empty())
        return fitted(toolkit, font, text(Message::Unreadable, language), c.unreadable);
    if (c.no_manifest)
        return text(Message::NoManifest, language);
    if (c.damaged_manifest)
        return text(Message::Damaged, language);
    if (c.linked)
        return text(Message::Linked, language);
    if (c.changed.empty() && c.missing.empty() && c.added.empty() && c.unnamed_missing == 0 && c.unnamed_added == 0)
        return c.intact == 1 ? text(Message::IntactOne, language)
                             : replaced(text(Message::Intact, language), "{count}", grouped(c.intact, language));
    struct Difference {
        Message named, unnamed, unnamed_one;
        const std::vector<std::string>& paths;
        std::uint64_t unnamed_count; // folders the record counts without naming them
    };
    std::string lines;
    for (const Difference& kind :
         {Difference{Message::Changed, Message::Changed, Message::Changed, c.changed, 0},
          Difference{Message::Missing, Message::MissingEmptyFolders, Message::MissingOneEmptyFolder, c.missing,
                     c.unnamed_missing},
          Difference{Message::Added, Message::AddedFolders, Message::AddedOneFolder, c.added, c.unnamed_added}}) {
        const std::uint64_t count = kind.paths.size() + kind.unnamed_count;
        if (count == 0)
            continue;
        // A name when there is one; the folders only counted have none to show.
        const std::string line =
            !kind.paths.empty()
                ? fitted(toolkit, font, replaced(text(kind.named, language), "{count}", grouped(count, language)),
                         kind.paths.front())
            : count == 1 ? text(kind.unnamed_one, language)
                         : replaced(text(kind.unnamed, language), "{count}", grouped(count, language));
        lines += (lines.empty() ? "" : "\n") + line;
    }
    return lines;
}

} // namespace

FrmCheck::FrmCheck(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit, Choices& choices)
    : Form(program, std::string(window_names::kCheck)), system_(system), toolkit_(toolkit), choices_(choices) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmCheck::build() {
    design() = {.width = 6015, .height = 3135,
                .border = forms::Border::FixedTool, .font = Font{"Arial", 9.75}, .in_taskbar = false};

    add({.name = kLogoPanel, .kind = Kind::Frame, .left = 0, .top = 0, .width = 1455, .height = 3180,
         .back_color = 0x00FFFFFF});
    add({.name = kLogo, .kind = Kind::Image, .container = kLogoPanel, .left = 150, .top = 120, .width = 1140,
         .height = 1200, .picture = "LOGO"});
    auto& list = add({.name = kList, .kind = Kind::ListBox, .left = 1680, .top = 120, .width = 4215, .height = 1215,
                      .tab_index = 0});
    add({.name = kProgress, .kind = Kind::ProgressBar, .left = 1680, .top = 1455, .width = 4215, .height = 255});
    add({.name = kResult, .kind = Kind::Label, .left = 1680, .top = 1815, .width = kResultWidth, .height = 705,
         .font = Font{"Arial", 8.25}, .word_wrap = true});
    auto& check = add({.name = kCheckButton, .kind = Kind::CommandButton, .left = 1680, .top = 2640, .width = 1335,
                       .height = 375, .tab_index = 1});
    auto& cancel = add({.name = kCancelButton, .kind = Kind::CommandButton, .left = 3120, .top = 2640,
                        .width = 1335, .height = 375, .enabled = false, .tab_index = 2});
    auto& close = add({.name = kCloseButton, .kind = Kind::CommandButton, .left = 4560, .top = 2640, .width = 1335,
                       .height = 375, .tab_index = 3});

    list.on_change = [this] {
        // Another backup chosen: what was found belongs to the one before.
        result_.reset();
        control(kProgress).set_value(0);
        Set_Language();
    };
    check.on_click = [this] { Inspect_Backup(); };
    cancel.on_click = [this] { stop_.store(true); };
    close.on_click = [this] { request_close(); };
    language::apply(*this, kTexts, Language::German);
}
// clang-format on

void FrmCheck::on_load() {
    centre();
    result_.reset();
    // The drive the main window has chosen now; the stick's identity as it is, never made here.
    drive_ = choices_.target;
    catalog_ = drive_ ? backup::stick_backups(system_, *drive_, backup::this_stick(system_)) : backup::Catalog{};
    Set_Language();
    show_state();
    control(kList).set_focus();
}

void FrmCheck::Set_Language() {
    const Language language = language::current(program(), choices_);
    language::apply(*this, kTexts, language);
    auto& list = control(kList);
    std::vector<std::string> lines;
    for (const auto& backup : catalog_.backups)
        lines.push_back(backup_line(backup, language));
    if (lines.empty())
        lines.push_back(drive_ ? replaced(text(Message::NoBackup, language), "{drive}", drive_->shown())
                               : text(Message::NoDrive, language));
    // The newest is selected at first; later the user's choice stays.
    const int selected = list.list_count() == 0 ? 0 : list.list_index();
    list.set_items(std::move(lines), catalog_.backups.empty() ? -1 : selected);
    auto& result = control(kResult);
    result.set_text(result_ ? result_text(*result_, language, toolkit_, result.font()) : "");
}

void FrmCheck::show_state() {
    control(kList).set_enabled(!running_);
    // A backup under way elsewhere may be writing or recycling what would be read.
    control(kCheckButton).set_enabled(!running_ && !program().working() && !catalog_.backups.empty());
    control(kCancelButton).set_enabled(running_);
}

void FrmCheck::on_close_request() {
    if (running_) {
        close_requested_ = true;
        stop_.store(true);
        return;
    }
    unload();
}

// The inspection on a worker thread; meanwhile the window paints and answers, and the bar shows how far it is.
void FrmCheck::Inspect_Backup() {
    const int index = control(kList).list_index();
    if (running_ || program().working() || index < 0 || index >= static_cast<int>(catalog_.backups.size()))
        return;
    const backup::KnownBackup backup = catalog_.backups[static_cast<std::size_t>(index)];
    const std::string parent = catalog_.parent;
    running_ = true;
    std::optional<forms::Program::Work> work(std::in_place, program());
    stop_.store(false);
    result_.reset();
    Set_Language();
    control(kProgress).set_value(0);
    show_state();

    std::atomic<std::uint64_t> done{0}, total{0};
    std::mutex mutex;
    std::condition_variable finished_signal;
    bool finished = false;
    backup::Inspection inspection;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            inspection = backup::inspect_backup(system_, parent, backup, [&](std::uint64_t d, std::uint64_t t) {
                done.store(d);
                total.store(t);
                return !stop_.load();
            });
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        finished = true;
        finished_signal.notify_one();
    });
    std::unique_lock lock(mutex);
    do {
        lock.unlock();
        toolkit_.pump();
        // The window or the program may be gone now: then only the worker is waited for.
        if (close_requested_ || !loaded() || program().ended())
            stop_.store(true);
        else if (const std::uint64_t all = total.load(); all > 0)
            control(kProgress).set_value(static_cast<double>(done.load() * 100 / all));
        lock.lock();
        finished_signal.wait_for(lock, std::chrono::milliseconds(20), [&] { return finished; });
    } while (!finished);
    lock.unlock();
    worker.join();
    running_ = false;
    work.reset();
    if (failure)
        std::rethrow_exception(failure);
    if (program().ended() || !loaded())
        return;
    if (close_requested_) {
        close_requested_ = false;
        unload();
        return;
    }
    result_ = inspection;
    if (!inspection.stopped && inspection.unreadable.empty() && !inspection.no_manifest &&
        !inspection.damaged_manifest && !inspection.linked)
        control(kProgress).set_value(100);
    Set_Language();
    show_state();
}

} // namespace vk::inspecting
