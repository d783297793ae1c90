// Main window: a view that builds a request from the user's choices, runs it, and shows the outcome.
#include "app/hauptform.h"
#include "app/outcome_text.h"
#include "backup/last.h"
#include "backup/name.h"
#include "backup/workers.h"
#include "core/error.h"
#include "core/product.h"
#include "core/window_names.h"
#include "forms/program.h"
#include "formstate/form_ini.h"
#include "formstate/link_choice.h"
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
    {"mnuSicherungpruefen", "&Sicherungen \u2026", "&Backups \u2026"},
    {"mnuBeenden", "Beenden", "E&xit"},
    {"mnuOptionen", "Optionen", "Options"},
    {"mnuInitialen", "Initialen hinzuf\xC3\xBCgen", "Add Initials"},
    {"mnuSprache", "Sprache \xC3\xA4ndern", "Change Language"},
    {"mnuSicherungen", "Sicherungen behalten \xE2\x80\xA6", "Keep backups \xE2\x80\xA6"},
    {"mnuVerknuepfen", "Unver\xC3\xA4nderte Dateien verkn\xC3\xBCpfen", "Link unchanged files"},
    {"mnuDisclaimer", "Haftungsausschluss", "Disclaimer"},
};

} // namespace

Hauptform::Hauptform(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit)
    : Form(program, std::string(window_names::kMain)), system_(system), toolkit_(toolkit) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void Hauptform::build() {
    design() = {.caption = product::kCaption, .width = 5250, .height = 2475,
                .border = forms::Border::FixedSingle, .font = forms::Font{"Arial", 9.75}, .icon = "APPICON"};

    auto& drive = add({.name = kDriveList, .kind = Kind::DriveList, .left = 1920, .top = 780, .width = 2415,
                       .height = 360, .tool_tip = drive_hint(Language::German), .tab_index = 2});
    // The list starts on the working directory's drive, as a drive list does.
    std::vector<Drive> drives = system_.drives->list();
    const auto current = std::find(drives.begin(), drives.end(), system_.drives->current());
    const int start = drives.empty() ? -1 : current == drives.end() ? 0 : static_cast<int>(current - drives.begin());
    drive.set_drive_entries(std::move(drives), start,
                            [this](const Drive& each) { return system_.drives->label(each); });
    choices_.target = drive.drive();
    drive.on_change = [this, &drive] { choices_.target = drive.drive(); };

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
         .height = 735, .text = completion_message(backup::Outcome{}, Language::German), .word_wrap = true});
    auto& close_button = add({.name = kCloseButton, .kind = Kind::CommandButton, .container = "Frame1", .left = 1920,
                              .top = 1200, .width = 1815, .height = 375, .font = Font{"Arial", 9},
                              .tab_index = 1});
    add({.name = "Label2", .kind = Kind::Label, .container = "Frame1", .left = 2640, .top = 2220, .width = 2400,
         .height = 210, .text = product::kNotice, .font = Font{"Arial", 8.25}, .auto_size = true});
    add({.name = kLine, .kind = Kind::Label, .container = "Frame1", .left = 1920, .top = 1650, .width = kReasonLineWidth,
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
    choices_.link = formstate::load_link_choice(system_);
    link.set_checked(choices_.link);
    link.on_click = [this, &link] {
        choices_.link = !choices_.link;
        link.set_checked(choices_.link);
        formstate::store_link_choice(system_, choices_.link);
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
    control(kOutcomeText).set_text(completion_message(last_, language));
    control(kDriveList).set_tool_tip(drive_hint(language));
    const Reason& reason = last_.reason;
    control(kLine).set_text(checking_ != backup::Reading::Nothing ? checking_line(checking_, percent_, language)
                            : !outcome_shown_         ? last_backup_line(language, last_backup_, system_.clock->today())
                            : reason.why != Why::None ? reason_line(language, reason, toolkit_, control(kLine).font())
                                                      : success_line(language, last_));
}

void Hauptform::Restore_Drive() {
    auto& drive = control(kDriveList);
    const Drive c = *Drive::of("C:\\");
    try {
        // A stored -1, or a position past the end, leaves nothing selected: no guess, drive C.
        if (!formstate::FormINI_Load(system_, *this) || drive.list_index() < 0)
            drive.set_drive(c);
    } catch (const Error&) {
        try {
            drive.set_drive(c);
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

// Off the window's thread while it answers, so that neither start-up nor a drive slow to answer holds up the window;
// the line shows when the search ends, while the idle view still shows.
void Hauptform::look_for_last_backup() {
    if (searching_)
        return;
    searching_ = true;
    std::optional<backup::LastBackup> last;
    backup::while_answering(
        [&] {
            try {
                last = backup::last_backup(system_);
            } catch (...) {
                // nothing to show
            }
        },
        [this] {
            toolkit_.pump();
            return !program().ended();
        });
    searching_ = false;
    if (!last || program().ended() || !loaded())
        return;
    last_backup_ = last;
    if (running_ || outcome_shown_)
        return;
    Set_Language();
    control(kLine).set_visible(!control(kLine).text().empty());
}

} // namespace vk::app
