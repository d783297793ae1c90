// Initials window.
#include "initials/frm_initialen.h"
#include "backup/own_folder.h"
#include "core/error.h"
#include "core/initials_codec.h"
#include "core/own_folder.h"
#include "core/window_names.h"
#include "forms/program.h"
#include "language/language.h"
#include "language/texts.h"

namespace vk::initials {

using forms::ControlDesign;
using forms::Font;
using forms::Kind;

namespace {

constexpr language::Text kTexts[] = {
    {"", "+Initialen", "+Initials"},
    {FrmInitialen::kPromptLabel, "Initialen (max. 4 Zeichen):", "Initials (max. 4 Letters):"},
    {FrmInitialen::kSaveButton,
     "&\xC3\x9C"
     "bernehmen",
     "Sa&ve"},
    {FrmInitialen::kCloseButton,
     "&Schlie\xC3\x9F"
     "en",
     "&Close"},
};

const Font kControlFont{"Arial", 9.75};

} // namespace

FrmInitialen::FrmInitialen(forms::Program& program, const platform::System& system, Choices& choices)
    : Form(program, std::string(window_names::kInitials)), system_(system), choices_(choices) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmInitialen::build() {
    design() = {.width = 3015, .height = 1335,
                .border = forms::Border::FixedTool, .font = forms::Font{"Arial", 8.25}, .in_taskbar = false};

    add({.name = kPromptLabel, .kind = Kind::Label, .left = 480, .top = 60, .width = 2235, .height = 240,
         .font = kControlFont, .transparent = true, .auto_size = true});
    auto& initials_box = add({.name = "Text1", .kind = Kind::TextBox, .left = 1140, .top = 360, .width = 735, .height = 375,
                      .font = kControlFont, .max_length = initials_codec::kMaxInitials, .tab_index = 0});
    auto& save_button = add({.name = kSaveButton, .kind = Kind::CommandButton, .left = 120, .top = 840, .width = 1335,
                             .height = 375, .enabled = false, .font = kControlFont,
                             .tab_index = 1});
    auto& close_button = add({.name = kCloseButton, .kind = Kind::CommandButton, .left = 1560, .top = 840,
                              .width = 1335, .height = 375, .font = kControlFont,
                              .tab_index = 3});

    initials_box.on_change = [this, &initials_box, &save_button] {
        choices_.initials = initials_box.text();
        save_button.set_enabled(true);
    };
    save_button.on_click = [this] { save(); };
    close_button.on_click = [this] { unload(); };
    language::apply(*this, kTexts, language::Language::German);
}
// clang-format on

void FrmInitialen::on_load() {
    // The box is new and empty until the file fills it.
    choices_.initials.clear();
    centre();
    Set_Language();
    Initials_File = own_folder::file(kInitialsName);
    read_file();
}

void FrmInitialen::read_file() {
    std::optional<std::string> initials;
    try {
        initials = initials_codec::read(system_.files->read_text(Initials_File, initials_codec::kMaxFileBytes));
    } catch (const Error&) {
        initials.reset();
    }
    if (!initials) {
        recover();
        return;
    }
    // A hand-edited file may hold more than the box accepts.
    control("Text1").set_text(initials_codec::cut(*initials, initials_codec::kMaxInitials));
    // A read that succeeded counts as a change, also when it leaves the box empty.
    control(kSaveButton).set_enabled(true);
}

void FrmInitialen::recover() {
    platform::Files& files = *system_.files;
    try {
        // Below the working directory, where the file is read.
        backup::make_own_folder(files, "");
        files.write_text(own_folder::file(kRecoveredName), "\r\n");
        files.set_hidden_only(own_folder::kTop);
    } catch (const Error&) {
        // A write-protected, full or removed stick: the window opens empty all the same.
    }
}

void FrmInitialen::save() {
    const std::string content = initials_codec::format(control("Text1").text());
    try {
        system_.files->write_text(Initials_File, content);
    } catch (const Error&) {
        // Not saved: the button stays enabled, so the window does not claim otherwise.
        return;
    }
    control(kSaveButton).set_enabled(false);
}

void FrmInitialen::Set_Language() {
    language::apply(*this, kTexts, language::current(program(), choices_));
}

} // namespace vk::initials
