// Check-a-backup window.
#include "checking/frm_check.h"
#include "backup/changes.h"
#include "backup/name.h"
#include "backup/workers.h"
#include "core/drive.h"
#include "core/shown.h"
#include "core/text.h"
#include "core/window_names.h"
#include "forms/fit.h"
#include "forms/program.h"
#include "language/language.h"
#include "language/texts.h"

namespace vk::checking {

using forms::Font;
using forms::Kind;
using language::Language;
using vk::text::replaced;

namespace {

constexpr language::Text kTexts[] = {
    {"", "+Sicherungen", "+Backups"},
    {FrmCheck::kCheckButton, "Pr\u00fcfen", "Check"},
    {FrmCheck::kChangesButton, "\u00c4nderungen", "Changes"},
    {FrmCheck::kOpenButton, "\u00d6ffnen", "Open"},
    {FrmCheck::kRestoreButton, "Zur\u00fcckholen \u2026", "Restore \u2026"},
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
    ChangeAdded,
    ChangeChanged,
    ChangeContentOnly,
    ChangeRemoved,
    NoChanges,
    ChangesUnknown,
    OldestBackup,
    PickFolder,
    Restored,
    RestoredNotChecked,
    RestoredNoManifest,
    RestoredBut,
    RestoreFailed,
    NotWritable,
    NotRestored,
    RefusedNotReady,
    RefusedInside,
    RefusedPathTooLong,
    RefusedTooBigForFat,
    RefusedNoSpace,
    RefusedNoFolder,
    RefusedUnreadable,
    RefusedName,
    RefusedNothing,
    RefusedCancelled,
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
    {Message::ChangeAdded, "+ {path}", "+ {path}"},
    {Message::ChangeChanged, "~ {path}", "~ {path}"},
    {Message::ChangeContentOnly, "! {path}  (Inhalt ge\u00e4ndert, Gr\u00f6\u00dfe und Zeit nicht)",
     "! {path}  (content changed, size and time not)"},
    {Message::ChangeRemoved, "\u2212 {path}", "\u2212 {path}"},
    {Message::NoChanges, "Nichts ge\u00e4ndert seit der Sicherung davor", "Nothing changed since the backup before"},
    {Message::ChangesUnknown, "Ohne g\u00fcltiges Pr\u00fcfprotokoll: \u00c4nderungen unbekannt",
     "Without a sound manifest: changes unknown"},
    {Message::OldestBackup, "Die \u00e4lteste Sicherung: keine davor", "The oldest backup: none before it"},
    {Message::PickFolder, "{path} zur\u00fcckholen nach:", "Restore {path} into:"},
    {Message::Restored, "Wiederhergestellt und gepr\u00fcft: {count} Dateien nach",
     "Restored and checked: {count} files into"},
    {Message::RestoredNotChecked, "Wiederhergestellt, nicht gepr\u00fcft, nach", "Restored, not checked, into"},
    {Message::RestoredNoManifest, "Wiederhergestellt, ohne Pr\u00fcfprotokoll nicht gepr\u00fcft, nach",
     "Restored, not checked without a manifest, into"},
    {Message::RestoredBut, "Wiederhergestellt, aber nicht wie gesichert, nach",
     "Restored, but not as backed up, into"},
    {Message::RestoreFailed, "Kopieren gescheitert oder abgebrochen, nach",
     "Copy failed or cancelled, into"},
    {Message::NotWritable, "Nicht beschreibbar: {count}", "Not writable: {count}"},
    {Message::NotRestored, "Nicht zur\u00fcckgeholt:", "Not restored:"},
    {Message::RefusedNotReady, "Laufwerk nicht bereit: {path}", "Drive not ready: {path}"},
    {Message::RefusedInside, "In einem Sicherungsordner: {path}", "Inside a backups folder: {path}"},
    {Message::RefusedPathTooLong, "Pfad zu lang: {path}", "Path too long: {path}"},
    {Message::RefusedTooBigForFat, "Zu gro\u00df f\u00fcr FAT: {path}", "Too big for FAT: {path}"},
    {Message::RefusedNoSpace, "Zu wenig Platz: {needed} n\u00f6tig, {free} frei",
     "Too little space: {needed} needed, {free} free"},
    {Message::RefusedNoFolder, "Ordner nicht anlegbar: {path}", "Cannot make the folder {path}"},
    {Message::RefusedUnreadable, "Nicht lesbar: {path}", "Cannot read {path}"},
    {Message::RefusedName, "Name nicht kopierbar: {path}", "Cannot copy the name {path}"},
    {Message::RefusedNothing, "Die Sicherung ist leer", "The backup is empty"},
    {Message::RefusedCancelled, "Abgebrochen", "Cancelled"},
};
// clang-format on

static_assert(language::in_key_order(kMessages, Message::RefusedCancelled));

const char* text(Message message, Language language) {
    return vk::language::keyed_text(kMessages, message, language);
}

constexpr double kResultWidth = 7050; // the result's lines, twips

// A line of the list: when (to the minute), how large, how many files, and what changed against the one before.
std::string backup_line(const backup::KnownBackup& backup, const std::optional<backup_changes::Summary>& summary,
                        Language language) {
    const backup_record::Record& r = backup.record;
    std::string line = text(r.files == 1 ? Message::BackupOneFile : Message::Backup, language);
    const std::string when = shown::date(r.date, language) + (r.time.size() >= 5 ? " " + r.time.substr(0, 5) : "");
    line = replaced(line, "{date}", when);
    line = replaced(line, "{size}", shown::megabytes(r.bytes, language, true));
    line = replaced(line, "{count}", shown::grouped(r.files, language));
    return summary ? line + "  " + backup_changes::summary_text(*summary) : line;
}

// The changes of the selected backup, a line each, marked; or why there are none to show.
std::vector<std::string> changes_lines(const std::optional<backup_changes::Changes>& changes, bool oldest,
                                       Language language) {
    if (oldest)
        return {text(Message::OldestBackup, language)};
    if (!changes)
        return {text(Message::ChangesUnknown, language)};
    if (changes->list.empty())
        return {text(Message::NoChanges, language)};
    std::vector<std::string> lines;
    lines.reserve(changes->list.size());
    for (const backup_changes::Change& change : changes->list) {
        const Message message = change.mark == backup_changes::Mark::Added         ? Message::ChangeAdded
                                : change.mark == backup_changes::Mark::Changed     ? Message::ChangeChanged
                                : change.mark == backup_changes::Mark::ContentOnly ? Message::ChangeContentOnly
                                                                                   : Message::ChangeRemoved;
        lines.push_back(replaced(text(message, language), "{path}", change.path));
    }
    return lines;
}

// One line within the result's width.
std::string fitted(forms::Toolkit& toolkit, const Font& font, const std::string& line, const std::string& path) {
    return forms::fit_path(toolkit, font, line, path, kResultWidth);
}

// What a check found, a line for each kind of difference.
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
                             : replaced(text(Message::Intact, language), "{count}", shown::grouped(c.intact, language));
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
                ? fitted(toolkit, font,
                         replaced(text(kind.named, language), "{count}", shown::grouped(count, language)),
                         kind.paths.front())
            : count == 1 ? text(kind.unnamed_one, language)
                         : replaced(text(kind.unnamed, language), "{count}", shown::grouped(count, language));
        lines += (lines.empty() ? "" : "\n") + line;
    }
    return lines;
}

bool clean(const backup::Inspection& c) {
    return !c.stopped && c.unreadable.empty() && !c.no_manifest && !c.damaged_manifest && !c.linked &&
           c.changed.empty() && c.missing.empty() && c.added.empty() && c.unnamed_missing == 0 && c.unnamed_added == 0;
}

// Why a restore did not begin, in a line.
std::string refusal_text(const backup::Reason& reason, Language language, forms::Toolkit& toolkit, const Font& font) {
    using backup::Why;
    const char* line = reason.why == Why::NotReady        ? text(Message::RefusedNotReady, language)
                       : reason.why == Why::InsideBackups ? text(Message::RefusedInside, language)
                       : reason.why == Why::PathTooLong   ? text(Message::RefusedPathTooLong, language)
                       : reason.why == Why::TooBigForFat  ? text(Message::RefusedTooBigForFat, language)
                       : reason.why == Why::NoSpace       ? text(Message::RefusedNoSpace, language)
                       : reason.why == Why::NoFolder      ? text(Message::RefusedNoFolder, language)
                       : reason.why == Why::Unlistable    ? text(Message::RefusedName, language)
                       : reason.why == Why::Nothing       ? text(Message::RefusedNothing, language)
                       : reason.why == Why::NotChecked    ? text(Message::RefusedCancelled, language)
                                                          : text(Message::RefusedUnreadable, language);
    std::string filled = replaced(line, "{needed}", shown::megabytes(reason.needed, language, true));
    filled = replaced(filled, "{free}", shown::megabytes(reason.free, language, true));
    return std::string(text(Message::NotRestored, language)) + "\n" +
           fitted(toolkit, font, filled, Drive::shown_path(reason.path));
}

// What a restore did, and what the check after it found.
std::string restore_text(const backup::Restored& r, Language language, forms::Toolkit& toolkit, const Font& font) {
    if (r.refusal)
        return refusal_text(*r.refusal, language, toolkit, font);
    const std::string where = Drive::shown_path(r.folder);
    std::string lines;
    // What happened, then where on a line of its own, fitted.
    const auto line = [&](Message message) {
        return replaced(text(message, language), "{count}", shown::grouped(r.files, language)) + "\n" +
               fitted(toolkit, font, "{path}", where);
    };
    if (!r.copied)
        lines = line(Message::RestoreFailed);
    else if (r.stopped)
        lines = line(Message::RestoredNotChecked);
    else if (r.no_manifest)
        lines = line(Message::RestoredNoManifest);
    else if (clean(r.checked))
        lines = line(Message::Restored);
    else
        lines = line(Message::RestoredBut);
    if (r.copied ? !r.stopped && !r.no_manifest && !clean(r.checked) : !clean(r.checked) && !r.no_manifest)
        lines += "\n" + result_text(r.checked, language, toolkit, font);
    if (r.not_writable > 0)
        lines +=
            "\n" + replaced(text(Message::NotWritable, language), "{count}", shown::grouped(r.not_writable, language));
    return lines;
}

} // namespace

FrmCheck::FrmCheck(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit, Choices& choices)
    : Form(program, std::string(window_names::kCheck)), system_(system), toolkit_(toolkit), choices_(choices) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmCheck::build() {
    design() = {.width = 10665, .height = 4335,
                .border = forms::Border::FixedTool, .font = Font{"Arial", 9.75}, .in_taskbar = false};

    add({.name = kLogoPanel, .kind = Kind::Frame, .left = 0, .top = 0, .width = 1455, .height = 4380,
         .back_color = 0x00FFFFFF});
    add({.name = kLogo, .kind = Kind::Image, .container = kLogoPanel, .left = 150, .top = 120, .width = 1140,
         .height = 1200, .picture = "LOGO"});
    auto& list = add({.name = kList, .kind = Kind::ListBox, .left = 1680, .top = 120, .width = 7050, .height = 1695,
                      .tab_index = 0});
    add({.name = kProgress, .kind = Kind::ProgressBar, .left = 1680, .top = 1935, .width = 7050, .height = 255});
    add({.name = kResult, .kind = Kind::Label, .left = 1680, .top = 2295, .width = kResultWidth, .height = 1920,
         .font = Font{"Arial", 8.25}, .word_wrap = true});
    add({.name = kChanges, .kind = Kind::ListBox, .left = 1680, .top = 2295, .width = 7050, .height = 1920,
         .visible = false, .font = Font{"Arial", 8.25}, .tab_index = 7});
    auto& check = add({.name = kCheckButton, .kind = Kind::CommandButton, .left = 8850, .top = 120, .width = 1695,
                       .height = 375, .tab_index = 1});
    auto& changes = add({.name = kChangesButton, .kind = Kind::CommandButton, .left = 8850, .top = 555,
                         .width = 1695, .height = 375, .tab_index = 2});
    auto& open = add({.name = kOpenButton, .kind = Kind::CommandButton, .left = 8850, .top = 990, .width = 1695,
                      .height = 375, .tab_index = 3});
    auto& restore = add({.name = kRestoreButton, .kind = Kind::CommandButton, .left = 8850, .top = 1425,
                         .width = 1695, .height = 375, .tab_index = 4});
    auto& cancel = add({.name = kCancelButton, .kind = Kind::CommandButton, .left = 8850, .top = 3375,
                        .width = 1695, .height = 375, .enabled = false, .tab_index = 5});
    auto& close = add({.name = kCloseButton, .kind = Kind::CommandButton, .left = 8850, .top = 3840, .width = 1695,
                       .height = 375, .tab_index = 6});

    list.on_change = [this] {
        // Another backup chosen: what was found belongs to the one before.
        result_.reset();
        restored_.reset();
        changes_.reset();
        control(kProgress).set_value(0);
        Set_Language();
    };
    check.on_click = [this] { inspect_selected(); };
    changes.on_click = [this] { show_changes(); };
    open.on_click = [this] { open_selected(); };
    restore.on_click = [this] { restore_selected(); };
    cancel.on_click = [this] { stop_.store(true); };
    close.on_click = [this] { request_close(); };
    language::apply(*this, kTexts, Language::German);
}
// clang-format on

void FrmCheck::on_load() {
    centre();
    result_.reset();
    restored_.reset();
    changes_.reset();
    // The drive the main window has chosen now; the stick's identity as it is, never made here.
    drive_ = choices_.target;
    catalog_ = drive_ ? backup::stick_backups(system_, *drive_, backup::this_stick(system_)) : backup::Catalog{};
    // Newest first: each against the next in the list.
    summaries_ = backup::summaries(system_, catalog_.parent, catalog_.backups);
    Set_Language();
    show_state();
    control(kList).set_focus();
}

void FrmCheck::Set_Language() {
    const Language language = language::current(program(), choices_);
    language::apply(*this, kTexts, language);
    auto& list = control(kList);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < catalog_.backups.size(); ++i)
        lines.push_back(backup_line(catalog_.backups[i], summaries_[i], language));
    if (lines.empty())
        lines.push_back(drive_ ? replaced(text(Message::NoBackup, language), "{drive}", drive_->shown())
                               : text(Message::NoDrive, language));
    // The newest is selected at first; later the user's choice stays.
    const int selected = list.list_count() == 0 ? 0 : list.list_index();
    list.set_items(std::move(lines), catalog_.backups.empty() ? -1 : selected);
    auto& result = control(kResult);
    result.set_text(restored_ ? restore_text(*restored_, language, toolkit_, result.font())
                    : result_ ? result_text(*result_, language, toolkit_, result.font())
                              : "");
    auto& changes = control(kChanges);
    if (changes_) {
        const int index = list.list_index();
        const bool oldest = index == static_cast<int>(catalog_.backups.size()) - 1;
        changes.set_items(changes_lines(*changes_, oldest, language), -1);
    }
    changes.set_visible(changes_.has_value());
    result.set_visible(!changes_.has_value());
}

const backup::KnownBackup* FrmCheck::selected() const {
    const int index = const_cast<FrmCheck*>(this)->control(kList).list_index();
    if (running_ || index < 0 || index >= static_cast<int>(catalog_.backups.size()))
        return nullptr;
    return &catalog_.backups[static_cast<std::size_t>(index)];
}

void FrmCheck::show_state() {
    control(kList).set_enabled(!running_);
    const bool chosen = !running_ && !catalog_.backups.empty();
    // A backup under way elsewhere may be writing or recycling what would be read.
    control(kCheckButton).set_enabled(chosen && !program().working());
    control(kChangesButton).set_enabled(chosen && !program().working());
    control(kOpenButton).set_enabled(chosen);
    control(kRestoreButton).set_enabled(chosen && !program().working());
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

// Between steps of a work: the window paints and answers, and the bar shows how far the work is; false once Cancel
// or a close was asked for, or the window or the program is gone.
bool FrmCheck::answer(unsigned percent) {
    toolkit_.pump();
    if (close_requested_ || !loaded() || program().ended())
        stop_.store(true);
    else
        control(kProgress).set_value(static_cast<double>(percent));
    return !stop_.load();
}

// The work off the window's thread while the window answers; the work hears the stop through `go_on`.
void FrmCheck::off_the_thread(const std::function<void(const std::function<bool(unsigned percent)>& go_on)>& task) {
    std::atomic<unsigned> percent{0};
    backup::while_answering(
        [&] {
            task([&](unsigned now) {
                percent.store(now);
                return !stop_.load();
            });
        },
        [&] { return answer(percent.load()); });
}

// One of the window's works begins: nothing else runs meanwhile, here or as a backup; what was shown goes.
void FrmCheck::begin_work() {
    running_ = true;
    work_.emplace(program());
    stop_.store(false);
    result_.reset();
    restored_.reset();
    changes_.reset();
    Set_Language();
    control(kProgress).set_value(0);
    show_state();
}

// It ended: false when there is nothing more to show, the window or the program gone or a close carried out.
bool FrmCheck::end_work() {
    running_ = false;
    work_.reset();
    if (program().ended() || !loaded())
        return false;
    if (close_requested_) {
        close_requested_ = false;
        unload();
        return false;
    }
    return true;
}

// The check on a worker thread; meanwhile the window paints and answers, and the bar shows how far it is.
void FrmCheck::inspect_selected() {
    const backup::KnownBackup* chosen = selected();
    if (!chosen || program().working())
        return;
    const backup::KnownBackup backup = *chosen;
    begin_work();
    backup::Inspection checked;
    off_the_thread([&](const std::function<bool(unsigned)>& go_on) {
        checked =
            backup::inspect_backup(system_, catalog_.parent, backup, [&](std::uint64_t done, std::uint64_t total) {
                return go_on(total == 0 ? 0 : static_cast<unsigned>(done * 100 / total));
            });
    });
    if (!end_work())
        return;
    result_ = checked;
    if (!checked.stopped && checked.unreadable.empty() && !checked.no_manifest && !checked.damaged_manifest &&
        !checked.linked)
        control(kProgress).set_value(100);
    Set_Language();
    show_state();
}

// What changed against the backup before it, from the manifests and the listings, off the window's thread.
void FrmCheck::show_changes() {
    const backup::KnownBackup* chosen = selected();
    if (!chosen || program().working())
        return;
    const std::size_t index = static_cast<std::size_t>(chosen - catalog_.backups.data());
    const backup::KnownBackup newer = *chosen;
    const std::optional<backup::KnownBackup> older =
        index + 1 < catalog_.backups.size() ? std::optional(catalog_.backups[index + 1]) : std::nullopt;
    begin_work();
    std::optional<backup_changes::Changes> changes;
    if (older)
        off_the_thread([&](const std::function<bool(unsigned)>& go_on) {
            changes = backup::changes_between(system_, catalog_.parent, *older, newer, [&] { return go_on(0); });
        });
    if (!end_work())
        return;
    if (!stop_.load())
        changes_ = changes;
    Set_Language();
    show_state();
}

// The backup's folder in Explorer, through the shell: the folder only, nothing in it started.
void FrmCheck::open_selected() {
    const backup::KnownBackup* chosen = selected();
    if (!chosen)
        return;
    system_.shell->execute({.owner = toolkit_.owner(*this),
                            .operation = std::string("explore"),
                            .file = catalog_.path(*chosen) + "\\",
                            .show_command = 1 /* SW_SHOWNORMAL */});
}

// The backup copied into a folder the user picks, through the shell's copy, then checked against its manifest.
void FrmCheck::restore_selected() {
    const backup::KnownBackup* chosen = selected();
    if (!chosen || program().working())
        return;
    const backup::KnownBackup backup = *chosen;
    const Language language = language::current(program(), choices_);
    const auto into = system_.shell->pick_folder(
        toolkit_.owner(*this), replaced(text(Message::PickFolder, language), "{path}", backup.folder));
    if (!into || !loaded() || program().ended())
        return;
    begin_work();
    // On this thread, the window's: the shell's copy needs its owner's, and the check goes on the workers while
    // this thread answers.
    backup::Restored restored = backup::restore(system_, catalog_.parent, backup, *into, toolkit_.owner(*this),
                                                [this](unsigned percent) { return answer(percent); });
    if (!end_work())
        return;
    if (!restored.refusal && restored.copied && !restored.stopped && !restored.no_manifest)
        control(kProgress).set_value(100);
    restored_ = std::move(restored);
    Set_Language();
    show_state();
}

} // namespace vk::checking
