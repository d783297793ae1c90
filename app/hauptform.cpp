// Main window: a view that builds a request from the user's choices, runs it, and shows the outcome.
#include "app/hauptform.h"
#include "app/link_choice.h"
#include "backup/last.h"
#include "backup/name.h"
#include "core/error.h"
#include "core/product.h"
#include "core/text.h"
#include "core/window_names.h"
#include "forms/fit.h"
#include "forms/program.h"
#include "formstate/form_ini.h"
#include "keeping/frm_backups.h"
#include "language/language.h"
#include "language/texts.h"
#include <algorithm>

namespace vk::app {

using backup::Reason;
using backup::Why;

using forms::ControlDesign;
using forms::Font;
using forms::Kind;
using vk::text::replaced;

namespace {

// Names of the controls that no file stores, so that the code says what each one is.
constexpr const char* kDriveList = "Drive1";
constexpr const char* kPrompt = "Label1"; // the idle view's text above the drive list
constexpr const char* kStartButton = "Command1";
constexpr const char* kOutcomeText = "Label3"; // the completion view's message
constexpr const char* kCloseButton = "Command3";
constexpr const char* kLine = "Label4"; // the check under way, the reason of a failure, what keeping did
constexpr const char* kStartItem = "mnuSicherungstarten";
constexpr const char* kExitItem = "mnuBeenden";

// The controls' texts, a row per control; the caption is the same in both languages.
constexpr language::Text kTexts[] = {
    {"", product::kCaption, product::kCaption},
    {"Label1", "Sichern sie die Daten ihres USB-Sticks. Speicherort:", "Save Data of your USB-Stick. Backup Folder:"},
    {"Command1", "Sicherung starten!", "Start Backup"},
    {"Command3", "OK", "Close"},
    {"mnuDatei", "Datei", "File"},
    {"mnuSicherungstarten", "Sicherung starten", "Sa&ve"},
    {"mnuSicherungpruefen", "Sicherung pr\u00fcfen \u2026", "Check a backup \u2026"},
    {"mnuBeenden", "Beenden", "E&xit"},
    {"mnuOptionen", "Optionen", "Options"},
    {"mnuInitialen", "Initialen hinzuf\xC3\xBCgen", "Add Initials"},
    {"mnuSprache", "Sprache \xC3\xA4ndern", "Change Language"},
    {"mnuSicherungen", "Sicherungen behalten \xE2\x80\xA6", "Keep backups \xE2\x80\xA6"},
    {"mnuVerknuepfen", "Unver\xC3\xA4nderte Dateien verkn\xC3\xBCpfen", "Link unchanged files"},
    {"mnuDisclaimer", "Haftungsausschluss", "Disclaimer"},
};

// The window's other texts, shown by state: the completion message, the drive list's tip, the checking lines,
// and the line after a success that kept older backups or not ({count}, {due} and {changed} filled in).
enum class Message {
    Success,
    Failure,
    DriveHint,
    CheckingStick,
    CheckingBackup,
    DecimalPoint,
    RecycledOne,
    RecycledMany,
    RecycledPart,
    NoRecycleBin,
    ChangedKeptOne,
    ChangedKeptMany,
    RecycledChangedKept,
    NoRecord,
    NoIdentity,
    LastBackup,
    NoManifest,
    EarlierChanged,
    EarlierChangedOne,
};

// clang-format off
constexpr language::KeyedText<Message> kMessages[] = {
    {Message::Success,
     "Der Sicherungsvorgang war erfolgreich. Klicken sie OK um das Programm zu beenden.",
     "Your Backup was successful.\nExit Program:"},
    {Message::Failure,
     "Der Sicherungsvorgang war nicht erfolgreich. Klicken sie OK um das Programm zu beenden.",
     "Your Backup was not successful.\nExit Program:"},
    {Message::DriveHint, "W\xC3\xA4hlen sie hier das Laufwerk, auf das gespeichert werden soll.",
     "Choose Backup Folder."},
    {Message::CheckingStick, "Der Stick wird gepr\u00fcft \u2026", "Checking the stick \u2026"},
    {Message::CheckingBackup, "Die Sicherung wird gepr\u00fcft \u2026", "Checking the backup \u2026"},
    {Message::DecimalPoint, ",", "."},
    {Message::RecycledOne, "In den Papierkorb verschoben: 1 \xC3\xA4ltere Sicherung",
     "Moved to the Recycle Bin: 1 older backup"},
    {Message::RecycledMany, "In den Papierkorb verschoben: {count} \xC3\xA4ltere Sicherungen",
     "Moved to the Recycle Bin: {count} older backups"},
    {Message::RecycledPart, "In den Papierkorb verschoben: nur {count} von {due} \xC3\xA4lteren",
     "Moved to the Recycle Bin: only {count} of {due} older"},
    {Message::NoRecycleBin, "Kein Papierkorb: keine entfernt", "No Recycle Bin: none removed"},
    {Message::ChangedKeptOne, "1 \xC3\xA4ltere Sicherung ver\xC3\xA4ndert: behalten", "1 older backup changed: kept"},
    {Message::ChangedKeptMany, "{changed} \xC3\xA4ltere Sicherungen ver\xC3\xA4ndert: behalten",
     "{changed} older backups changed: kept"},
    {Message::RecycledChangedKept, "In den Papierkorb verschoben: {count}, ver\xC3\xA4ndert behalten: {changed}",
     "Moved to the Recycle Bin: {count}, changed and kept: {changed}"},
    {Message::NoRecord, "Kein Protokoll: nichts entfernt", "No record: nothing removed"},
    {Message::NoIdentity, "Stick ohne Kennung: nichts entfernt", "Stick without identity: nothing removed"},
    {Message::LastBackup, "Zuletzt gesichert: {date} auf {drive}", "Last backup: {date} on {drive}"},
    {Message::NoManifest, "Erfolgreich, aber ohne Manifest: {path} nicht schreibbar",
     "Successful, but no manifest: cannot write {path}"},
    {Message::EarlierChanged, "Fr\xC3\xBChere Sicherung ver\xC3\xA4ndert: {path}, {count} Dateien neu kopiert",
     "Earlier backup changed: {path}, {count} files copied anew"},
    {Message::EarlierChangedOne, "Fr\xC3\xBChere Sicherung ver\xC3\xA4ndert: {path}, 1 Datei neu kopiert",
     "Earlier backup changed: {path}, 1 file copied anew"},
};

// The reason line after a failure, a row for each reason in the order of backup::Why ({path}, {drive}, {count},
// {needed} and {free} filled in); where one entry reads otherwise than several, the "one" texts say it.
struct ReasonText {
    Why key;
    const char* german;
    const char* english;
    const char* german_one = nullptr;
    const char* english_one = nullptr;
};

constexpr ReasonText kReasons[] = {
    {Why::None, "", ""},
    {Why::NoDrive, "Kein Ziellaufwerk gew\xC3\xA4hlt", "No target drive chosen"},
    {Why::NoStick, "Das Laufwerk des Programms ist unbekannt", "The program's drive is unknown"},
    {Why::NoName, "Kein freier Ordnername auf {drive}", "No free folder name on {drive}"},
    {Why::NotReady, "Laufwerk {drive} ist nicht bereit", "Drive {drive} is not ready"},
    {Why::Unreadable, "Nicht lesbar: {path}", "Cannot read {path}"},
    {Why::Unlistable, "Name nicht kopierbar: {path}", "Cannot copy the name {path}"},
    {Why::CaseTwins, "Nur in Gro\xC3\x9F/klein verschieden: {path}", "Names differ only in case: {path}"},
    {Why::Nothing, "Nichts zu sichern auf {drive}", "Nothing to back up on {drive}"},
    {Why::PathTooLong, "Pfad zu lang: {path}", "Path too long: {path}"},
    {Why::TooBigForFat, "Zu gro\xC3\x9F f\xC3\xBCr FAT ({drive}): {path}", "Too big for FAT ({drive}): {path}"},
    {Why::NoSpace, "{drive} zu klein: {needed} n\xC3\xB6tig, {free} frei", "{drive} too small: {needed} needed, {free} free"},
    {Why::FileInTheWay, "Eine Datei steht im Weg: {path}", "A file is in the way: {path}"},
    {Why::NoFolder, "Ordner nicht anlegbar: {path}", "Cannot make the folder {path}"},
    {Why::CopyFailed, "Kopieren gescheitert oder abgebrochen", "Copy failed or cancelled"},
    {Why::Incomplete, "{count} fehlen, zuerst: {path}", "{count} missing, first: {path}", "1 fehlt: {path}",
     "1 missing: {path}"},
    {Why::Changed, "Beim Kopieren ge\xC3\xA4ndert: {path}", "Changed during the copy: {path}"},
    {Why::NotChecked, "Die Sicherung wurde nicht gepr\u00fcft", "The backup was not checked"},
};
// clang-format on

// Rows in the order of their enumerations, so a text is found by its number.
static_assert(language::in_key_order(kMessages, Message::EarlierChangedOne));
static_assert(language::in_key_order(kReasons, Why::NotChecked));

const char* text(Message message, Language language) {
    return vk::language::keyed_text(kMessages, message, language);
}

const char* text(const Reason& reason, Language language) {
    const ReasonText& row = kReasons[static_cast<std::size_t>(reason.why)];
    if (reason.count == 1 && row.german_one)
        return language == Language::English ? row.english_one : row.german_one;
    return language == Language::English ? row.english : row.german;
}

constexpr double kLineWidth = 3255; // the reason line's width, twips

std::string megabytes(std::uint64_t bytes, char decimal_point) {
    const std::uint64_t tenths = (bytes * 10 + (1u << 20) / 2) >> 20;
    return std::to_string(tenths / 10) + decimal_point + std::to_string(tenths % 10) + " MB";
}

std::string reason_line(Language language, const Reason& r, forms::Toolkit& toolkit, const Font& font) {
    if (r.why == Why::None)
        return "";
    const char decimal_point = text(Message::DecimalPoint, language)[0];
    std::string text = vk::app::text(r, language);
    text = replaced(text, "{drive}", r.drive ? r.drive->shown() : std::string());
    text = replaced(text, "{count}", std::to_string(r.count));
    text = replaced(text, "{needed}", megabytes(r.needed, decimal_point));
    text = replaced(text, "{free}", megabytes(r.free, decimal_point));
    // One line within the window; the drive written as every text writes a drive.
    std::string whole = r.path;
    if (whole.size() > 1 && whole[1] == ':')
        whole[0] = vk::text::ascii_upper(whole[0]);
    return forms::fit_path(toolkit, font, text, whole, kLineWidth);
}

std::string kept_line(Language language, const backup::Outcome& o);

// After a success, what the user should know first: a backup without its manifest, then an earlier backup found
// changed, then what keeping did. Names without their folder, which the user just chose: the line has two rows.
std::string success_line(Language language, const backup::Outcome& o) {
    if (!o.no_manifest.empty())
        return replaced(text(Message::NoManifest, language), "{path}",
                        o.no_manifest.substr(o.no_manifest.find_last_of('\\') + 1));
    if (o.earlier_changed) {
        const Message message = o.earlier_changed->files == 1 ? Message::EarlierChangedOne : Message::EarlierChanged;
        return replaced(replaced(text(message, language), "{count}", std::to_string(o.earlier_changed->files)),
                        "{path}", o.earlier_changed->folder);
    }
    return kept_line(language, o);
}

std::string kept_line(Language language, const backup::Outcome& o) {
    const backup::Kept& k = o.kept;
    if (o.due_record && !o.recorded)
        return text(Message::NoRecord, language);
    if (k.no_identity)
        return text(Message::NoIdentity, language);
    const std::string count = std::to_string(k.recycled);
    const std::string changed = std::to_string(k.changed);
    if (k.recycled == 0 && k.no_recycle_bin)
        return text(Message::NoRecycleBin, language);
    if (k.due == 0)
        return "";
    if (k.changed > 0 && k.recycled == 0 && !k.failed)
        return replaced(text(k.changed == 1 ? Message::ChangedKeptOne : Message::ChangedKeptMany, language),
                        "{changed}", changed);
    if (k.changed > 0 && k.recycled + k.changed == k.due)
        return replaced(replaced(text(Message::RecycledChangedKept, language), "{count}", count), "{changed}", changed);
    if (k.recycled == k.due)
        return replaced(text(k.recycled == 1 ? Message::RecycledOne : Message::RecycledMany, language), "{count}",
                        count);
    const std::string due = std::to_string(k.due - k.changed);
    return replaced(replaced(text(Message::RecycledPart, language), "{count}", count), "{due}", due);
}

// The idle view's line: when and where the stick was last backed up; the date as each language writes it.
std::string last_backup_line(Language language, const std::optional<backup::LastBackup>& last) {
    if (!last || last->date.size() != 10)
        return "";
    const std::string& d = last->date; // yyyy-mm-dd
    const std::string date =
        language == Language::German ? d.substr(8, 2) + "." + d.substr(5, 2) + "." + d.substr(0, 4) : d;
    return replaced(replaced(text(Message::LastBackup, language), "{date}", date), "{drive}", last->drive.shown());
}

} // namespace

Hauptform::Hauptform(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit)
    : Form(program, std::string(window_names::kMain)), system_(system), toolkit_(toolkit) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void Hauptform::build() {
    design() = {.caption = product::kCaption, .width = 5250, .height = 2475,
                .border = forms::Border::FixedSingle, .font = forms::Font{"Arial", 9.75}, .icon = "APPICON"};

    auto& drive = add({.name = kDriveList, .kind = Kind::DriveList, .left = 1920, .top = 780, .width = 2415,
                       .height = 360, .tool_tip = text(Message::DriveHint, Language::German), .tab_index = 2});
    // The list starts on the working directory's drive, as a drive list does.
    const std::vector<char> letters = system_.drives->letters();
    const auto current = std::find(letters.begin(), letters.end(), system_.drives->current());
    const int start = letters.empty() ? -1 : current == letters.end() ? 0 : static_cast<int>(current - letters.begin());
    drive.set_drive_entries(letters, start, [this](char letter) { return system_.drives->label(letter); });
    choices_.target = Drive::of(drive.drive());
    drive.on_change = [this, &drive] { choices_.target = Drive::of(drive.drive()); };

    add({.name = "Frame1", .kind = Kind::Frame, .left = 0, .top = 0, .width = 5655, .height = 2715,
         .font = Font{"MS Sans Serif", 8.25}});
    add({.name = "Frame2", .kind = Kind::Frame, .container = "Frame1", .left = -120, .top = -240, .width = 1695,
         .height = 2715, .font = Font{"Arial", 8.25}, .back_color = 0x00FFFFFF});
    add({.name = "Image1", .kind = Kind::Image, .container = "Frame2", .left = 360, .top = 360, .width = 1140,
         .height = 1200, .picture = "LOGO"});
    add({.name = "Image2", .kind = Kind::Image, .container = "Frame2", .left = 135, .top = 1560, .width = 1500,
         .height = 390, .picture = "WORDMARK"});
    add({.name = "Image3", .kind = Kind::Image, .container = "Frame2", .left = 795, .top = 1875, .width = 600,
         .height = 270, .picture = "BADGE"});
    add({.name = kPrompt, .kind = Kind::Label, .container = "Frame1", .left = 1920, .top = 160, .width = 3015,
         .height = 495, .word_wrap = true});
    auto& start_button = add({.name = kStartButton, .kind = Kind::CommandButton, .container = "Frame1", .left = 1920,
                              .top = 1200, .width = 1815, .height = 375, .tab_index = 0});
    add({.name = kOutcomeText, .kind = Kind::Label, .container = "Frame1", .left = 1920, .top = 240, .width = 3255,
         .height = 735, .text = text(Message::Success, Language::German), .word_wrap = true});
    auto& close_button = add({.name = kCloseButton, .kind = Kind::CommandButton, .container = "Frame1", .left = 1920,
                              .top = 1200, .width = 1815, .height = 375, .font = Font{"Arial", 9},
                              .tab_index = 1});
    add({.name = "Label2", .kind = Kind::Label, .container = "Frame1", .left = 2640, .top = 2220, .width = 2400,
         .height = 210, .text = product::kNotice, .font = Font{"Arial", 8.25}, .auto_size = true});
    add({.name = kLine, .kind = Kind::Label, .container = "Frame1", .left = 1920, .top = 1650, .width = kLineWidth,
         .height = 495, .visible = false, .font = Font{"Arial", 8.25}, .word_wrap = true});

    start_button.on_click = [this] { Start_Backup(); };
    close_button.on_click = [this] { request_close(); };
    build_menus();
    language::apply(*this, kTexts, Language::German);
}
// clang-format on

void Hauptform::build_menus() {
    // Texts the same in both languages stand here; the others come from the text table.
    struct Item {
        const char* name;
        const char* parent;
        const char* text;
        const char* shortcut;
    };
    static constexpr Item kItems[] = {
        {"mnuDatei", "", "", ""},
        {"mnuSicherungstarten", "mnuDatei", "", "Ctrl+S"},
        {"mnuSicherungpruefen", "mnuDatei", "", ""},
        {"mnuStrich1", "mnuDatei", "-", ""},
        {"mnuBeenden", "mnuDatei", "", ""},
        {"mnuOptionen", "", "", ""},
        {"mnuInitialen", "mnuOptionen", "", ""},
        {"mnuStrich2", "mnuOptionen", "-", ""},
        {"mnuSprache", "mnuOptionen", "", ""},
        {"mnuSicherungen", "mnuOptionen", "", ""},
        {"mnuVerknuepfen", "mnuOptionen", "", ""},
        {"mnuQuestions", "", "?", ""},
        {"mnuDisclaimer", "mnuQuestions", "", ""},
        {"mnuStrich3", "mnuQuestions", "-", ""},
        {"mnuInfo", "mnuQuestions", "&Info", ""},
    };
    for (const Item& item : kItems)
        add({.name = item.name,
             .kind = Kind::MenuItem,
             .container = item.parent,
             .text = item.text,
             .shortcut = item.shortcut});

    auto show = [this](std::string_view form) { return [this, form] { program().form(form).show(); }; };
    control(kStartItem).on_click = [this] { Start_Backup(); };
    control(kExitItem).on_click = [this] { request_close(); };
    control("mnuInitialen").on_click = show(window_names::kInitials);
    control("mnuSprache").on_click = show(window_names::kLanguages);
    control("mnuSicherungen").on_click = show(window_names::kBackups);
    control("mnuSicherungpruefen").on_click = show(window_names::kCheck);
    auto& link = control("mnuVerknuepfen");
    choices_.link = load_link_choice(system_);
    link.set_checked(choices_.link);
    link.on_click = [this, &link] {
        choices_.link = !choices_.link;
        link.set_checked(choices_.link);
        store_link_choice(system_, choices_.link);
    };
    control("mnuDisclaimer").on_click = show(window_names::kDisclaimer);
    control("mnuInfo").on_click = show(window_names::kInfo);
}

void Hauptform::on_load() {
    centre();
    control(kCloseButton).set_visible(false);
    control(kOutcomeText).set_visible(false);
    control(kLine).set_visible(false);
    Set_Language();
    Restore_Drive();
}

void Hauptform::Set_Language() {
    const Language language = language::current(program(), choices_);
    language::apply(*this, kTexts, language);
    const Reason& reason = last_.reason;
    control(kOutcomeText).set_text(text(reason.why != Why::None ? Message::Failure : Message::Success, language));
    control(kDriveList).set_tool_tip(text(Message::DriveHint, language));
    const std::string percent = percent_ < 0 ? std::string() : " " + std::to_string(percent_) + " %";
    control(kLine).set_text(checking_ == backup::Reading::Stick    ? text(Message::CheckingStick, language) + percent
                            : checking_ == backup::Reading::Backup ? text(Message::CheckingBackup, language) + percent
                            : !outcome_shown_                      ? last_backup_line(language, last_backup_)
                            : reason.why != Why::None ? reason_line(language, reason, toolkit_, control(kLine).font())
                                                      : success_line(language, last_));
}

void Hauptform::Restore_Drive() {
    auto& drive = control(kDriveList);
    try {
        // A stored -1, or a position past the end, leaves nothing selected: no guess, drive C.
        if (!formstate::FormINI_Load(system_, *this) || drive.list_index() < 0)
            drive.set_drive("C:\\");
    } catch (const Error&) {
        try {
            drive.set_drive("C:\\");
        } catch (const Error&) {
            // No drive C on this machine: the list keeps its selection.
        }
    }
}

void Hauptform::on_close_request() {
    if (running_) {
        close_requested_ = true;
        return;
    }
    formstate::FormINI_Save(system_, *this);
    // The language and keep-backups choices would be lost when their windows were never closed: store them too,
    // in the same format.
    for (const std::string_view name : {window_names::kLanguages, window_names::kBackups})
        if (forms::Form* form = program().find(name); form && form->loaded())
            formstate::FormINI_Save(system_, *form);
    unload();
    if (forms::Form* initials = program().find(window_names::kInitials))
        initials->unload();
    program().end();
}

// While a run or a check goes on the start item is greyed, so the menu shows what Ctrl+S will do; the start button
// too while another window's check goes on (during a run it gives way to the checking line).
void Hauptform::on_work_changed() {
    const bool free = !program().working();
    control(kStartItem).set_enabled(free);
    control(kStartButton).set_enabled(free || running_);
}

void Hauptform::Start_Backup() {
    // The window answers during the checks, and while a backup is checked in its own window: a start meanwhile
    // (button, menu, Ctrl+S) does nothing.
    if (running_ || program().working())
        return;
    backup::Outcome outcome;
    {
        // However the run ends, the window is idle again afterwards.
        struct Running {
            Hauptform& form;
            explicit Running(Hauptform& f) : form(f) { form.running_ = true; }
            ~Running() {
                form.running_ = false;
                form.checking_ = backup::Reading::Nothing;
            }
        } running(*this);
        const forms::Program::Work work(program());
        outcome = backup::run(request(), system_, *this);
        // What was pressed while the run held the window starts nothing, then or later: only what the user
        // does once the outcome shows counts.
        toolkit_.discard_input();
    }
    show_outcome(outcome);
    if (close_requested_) {
        close_requested_ = false;
        request_close();
    }
}

// What the user chose when the backup began counts, whatever the windows show by the end of the copy.
backup::Request Hauptform::request() {
    // The initials window is loaded while the program runs, and loads again when closed: its load settles them.
    program().form(window_names::kInitials);
    choices_.keep = keeping::kept_backups(program());
    return {.stick = backup::stick_drive(*system_.files),
            .target = choices_.target,
            .initials = choices_.initials,
            .keep = choices_.keep,
            .language = language::current(program(), choices_),
            .link = choices_.link};
}

void Hauptform::reading(backup::Reading what) {
    checking_ = what;
    percent_ = -1;
    Set_Language();
    control(kLine).set_visible(what != backup::Reading::Nothing);
    if (what != backup::Reading::Nothing)
        toolkit_.pump();
}

void Hauptform::hashed(unsigned percent) {
    if (percent_ == static_cast<int>(percent))
        return;
    percent_ = static_cast<int>(percent);
    Set_Language();
}

// Between two folders of a walk and after the copy: the window paints and answers; a close request ends the run.
bool Hauptform::carry_on() {
    toolkit_.pump();
    return !close_requested_ && !program().ended() && loaded();
}

std::uintptr_t Hauptform::owner() {
    return toolkit_.owner(*this);
}

void Hauptform::show_outcome(const backup::Outcome& outcome) {
    if (program().ended() || !loaded())
        return;
    last_ = outcome;
    outcome_shown_ = true;
    Set_Language();
    control(kStartButton).set_visible(false);
    control(kCloseButton).set_visible(true);
    control(kPrompt).set_visible(false);
    control(kOutcomeText).set_visible(true);
    control(kLine).set_visible(!control(kLine).text().empty());
    control(kDriveList).set_visible(false);
    // The start button had the focus and is hidden now: Enter or Space closes without a Tab first.
    control(kCloseButton).set_focus();
}

Hauptform::~Hauptform() {
    alive_.reset();
    if (searcher_.joinable())
        searcher_.join();
}

// Off the interface thread, so that neither start-up nor a drive slow to answer holds up the window; the line
// shows when the search ends, while the idle view still shows.
void Hauptform::look_for_last_backup() {
    if (searcher_.joinable())
        return;
    const std::weak_ptr<int> alive = alive_;
    searcher_ = std::thread([this, alive, system = system_] {
        std::optional<backup::LastBackup> last;
        try {
            last = backup::last_backup(system);
        } catch (...) {
            return; // nothing to show
        }
        if (!last)
            return;
        toolkit_.post([this, alive, last] {
            if (alive.expired() || !loaded())
                return;
            last_backup_ = last;
            if (running_ || outcome_shown_)
                return;
            Set_Language();
            control(kLine).set_visible(!control(kLine).text().empty());
        });
    });
}

} // namespace vk::app
