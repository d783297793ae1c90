// Language window.
#include "language/frm_languages.h"
#include "core/error.h"
#include "core/window_names.h"
#include "forms/program.h"
#include "formstate/form_ini.h"
#include "language/language.h"
#include "language/texts.h"

namespace vk::language {

using forms::ControlDesign;
using forms::Kind;

namespace {

constexpr Text kTexts[] = {
    {"", "+Sprachen", "+Languages"},
    {"Option1", "Englisch", "English"},
    {"Option2", "Deutsch", "German"},
};

} // namespace

FrmLanguages::FrmLanguages(forms::Program& program, const platform::System& system, Choices& choices)
    : Form(program, std::string(window_names::kLanguages)), system_(system), choices_(choices) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmLanguages::build() {
    design() = {.width = 2790, .height = 1050,
                .border = forms::Border::FixedTool, .font = forms::Font{"Arial", 9.75}, .in_taskbar = false};

    ControlDesign frame{.name = kFlagPanel, .kind = Kind::Frame, .left = 0, .top = 0, .width = 1215, .height = 1095};
    frame.back_color = 0x00FFFFFF;
    add(frame);
    auto& german_flag = add({.name = kGermanFlag, .kind = Kind::Image, .container = kFlagPanel, .left = 240, .top = 600,
                             .width = 750, .height = 360, .picture = "FLAG_DE"});
    auto& british_flag = add({.name = kBritishFlag, .kind = Kind::Image, .container = kFlagPanel, .left = 240, .top = 120,
                              .width = 750, .height = 360, .picture = "FLAG_GB"});
    auto& german_option = add({.name = "Option2", .kind = Kind::OptionButton, .left = 1440, .top = 600, .width = 1215,
                         .height = 375, .tab_index = 1});
    auto& english_option = add({.name = "Option1", .kind = Kind::OptionButton, .left = 1440, .top = 120, .width = 1215,
                         .height = 375, .tab_index = 0});

    // The choice first, so that every window the broadcast re-labels reads the new one.
    const auto chosen = [this, &english_option] {
        choices_.language = english_option.value() != 0 ? Language::English : Language::German;
        broadcast(program());
    };
    english_option.on_click = chosen;
    german_option.on_click = chosen;
    british_flag.on_click = [&english_option] { english_option.set_value(-1); };
    german_flag.on_click = [&german_option] { german_option.set_value(-1); };
    apply(*this, kTexts, Language::German);
}
// clang-format on

void FrmLanguages::on_load() {
    // The options are new, none selected, until the settings select one.
    choices_.language = Language::German;
    centre();
    bool restored = false;
    try {
        restored = formstate::FormINI_Load(system_, *this);
    } catch (const Error&) {
        // Keep what was restored before the bad value; English when nothing ended selected.
        restored = control("Option1").value() != 0 || control("Option2").value() != 0;
    }
    if (!restored)
        control("Option1").set_value(-1);
    Set_Language();
}

void FrmLanguages::on_close_request() {
    formstate::FormINI_Save(system_, *this);
    unload();
}

void FrmLanguages::Set_Language() {
    apply(*this, kTexts, current(program(), choices_));
}

} // namespace vk::language
