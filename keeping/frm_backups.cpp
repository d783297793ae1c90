// Keep-backups window.
#include "keeping/frm_backups.h"
#include "core/error.h"
#include "core/window_names.h"
#include "forms/program.h"
#include "formstate/form_ini.h"
#include "language/language.h"
#include "language/texts.h"

namespace vk::keeping {

using forms::Kind;

namespace {

constexpr language::Text kTexts[] = {
    {"", "+Sicherungen behalten", "+Keep backups"},
    {"Option1", "alle", "all"},
    {"Option2", "die letzten 3", "the last 3"},
    {"Option3", "die letzten 10", "the last 10"},
    {FrmBackups::kNote, "\xC3\x84ltere gehen nach einer Sicherung in den Papierkorb (nur Festplatten)",
     "Older ones go to the Recycle Bin after a backup (fixed drives only)"},
};

} // namespace

FrmBackups::FrmBackups(forms::Program& program, const platform::System& system, Choices& choices)
    : Form(program, std::string(window_names::kBackups)), system_(system), choices_(choices) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmBackups::build() {
    design() = {.width = 5535, .height = 1815,
                .border = forms::Border::FixedTool, .font = forms::Font{"Arial", 9.75}, .in_taskbar = false};

    add({.name = kLogoPanel, .kind = Kind::Frame, .left = 0, .top = 0, .width = 1455, .height = 1455,
         .back_color = 0x00FFFFFF});
    add({.name = kLogo, .kind = Kind::Image, .container = kLogoPanel, .left = 150, .top = 120, .width = 1140,
         .height = 1200, .picture = "LOGO"});
    auto& all = add({.name = "Option1", .kind = Kind::OptionButton, .left = 1680, .top = 120, .width = 1815,
                     .height = 375, .tab_index = 0});
    auto& three = add({.name = "Option2", .kind = Kind::OptionButton, .left = 1680, .top = 540, .width = 1815,
                       .height = 375, .tab_index = 1});
    auto& ten = add({.name = "Option3", .kind = Kind::OptionButton, .left = 1680, .top = 960, .width = 1815,
                     .height = 375, .tab_index = 2});
    add({.name = kNote, .kind = Kind::Label, .left = 120, .top = 1530, .font = forms::Font{"Arial", 8.25},
         .auto_size = true});
    const auto chosen = [this, &three, &ten] { choices_.keep = three.value() != 0 ? 3 : ten.value() != 0 ? 10 : 0; };
    all.on_click = chosen;
    three.on_click = chosen;
    ten.on_click = chosen;
    language::apply(*this, kTexts, language::Language::German);
}
// clang-format on

void FrmBackups::on_load() {
    // The options are new, none selected, until the settings select one.
    choices_.keep = 0;
    centre();
    try {
        formstate::FormINI_Load(system_, *this);
    } catch (const Error&) {
        // A bad value keeps what was restored before it.
    }
    // No settings file, no entries of this window, or none stored as selected: keep all, as before.
    if (control("Option2").value() == 0 && control("Option3").value() == 0)
        control("Option1").set_value(-1);
    Set_Language();
}

void FrmBackups::on_close_request() {
    formstate::FormINI_Save(system_, *this);
    unload();
}

void FrmBackups::Set_Language() {
    language::apply(*this, kTexts, language::current(program(), choices_));
}

unsigned kept_backups(forms::Program& program) {
    const forms::Form* known = program.find(window_names::kBackups);
    const bool was_loaded = known && known->loaded();
    auto& window = program.get<FrmBackups>(window_names::kBackups);
    const unsigned kept = window.chosen();
    if (!was_loaded)
        window.unload();
    return kept;
}

} // namespace vk::keeping
