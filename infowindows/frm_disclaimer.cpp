// Disclaimer window.
#include "infowindows/frm_disclaimer.h"
#include "core/window_names.h"
#include "language/language.h"
#include "language/texts.h"

namespace vk::infowindows {

using forms::Font;
using forms::Kind;

namespace {

constexpr language::Text kTexts[] = {
    {"", "+Disclaimer", "+Disclaimer"},
    {FrmDisclaimer::kNoticeLabel,
     "F\xC3\xBCr etwaige Sch\xC3\xA4"
     "den, die durch das Programm verursacht werden haftet der Autor nicht.",
     "Attention:\nthe Author isn't liable for damages caused by the program"},
};

} // namespace

FrmDisclaimer::FrmDisclaimer(forms::Program& program, const Choices& choices)
    : Form(program, std::string(window_names::kDisclaimer)), choices_(choices) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmDisclaimer::build() {
    design() = {.width = 4680, .height = 1305,
                .border = forms::Border::FixedTool, .font = forms::Font{"Arial", 9.75},
                .back_color = forms::kButtonFace, .in_taskbar = false};

    add({.name = kNoticeLabel, .kind = Kind::Label, .left = 360, .top = 240, .width = 3135, .height = 855,
         .font = Font{"Arial", 9.75, true}, .fore_color = 0x000000C0, .transparent = true,
         .word_wrap = true});
    add({.name = kSignBox, .kind = Kind::PictureBox, .left = 3720, .top = 240, .width = 855, .height = 855,
         .fore_color = forms::kWindowText, .back_color = forms::kWindow, .border = true});
    add({.name = kSignLabel, .kind = Kind::Label, .container = kSignBox, .left = 200, .top = -80, .width = 405,
         .height = 825, .text = "\xC2\xA7", .font = Font{"Arial", 36}, .transparent = true});
    language::apply(*this, kTexts, language::Language::German);
}
// clang-format on

void FrmDisclaimer::Set_Language() {
    language::apply(*this, kTexts, language::current(program(), choices_));
}

} // namespace vk::infowindows
