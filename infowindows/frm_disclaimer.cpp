// Disclaimer window.
#include "infowindows/frm_disclaimer.h"
#include "language/language.h"

namespace vk::infowindows {

using forms::Font;
using forms::Kind;

namespace {

constexpr const char* kCaption = "+Disclaimer";
constexpr const char* kGerman = "F\xC3\xBCr etwaige Sch\xC3\xA4"
                                "den, die durch das Programm verursacht werden haftet der Autor nicht.";
constexpr const char* kEnglish = "Attention:\nthe Author isn't liable for damages caused by the program";

} // namespace

FrmDisclaimer::FrmDisclaimer(forms::Program& program) : Form(program, "frmDisclaimer") {}

void FrmDisclaimer::build() {
    auto& d = design();
    d.caption = kCaption;
    d.width = 4680;
    d.height = 1305;
    d.border = forms::Border::FixedTool;
    d.font = {"Arial", 9.75};
    d.back_color = forms::kButtonFace;
    d.in_taskbar = false;

    add({.name = "Label1",
         .kind = Kind::Label,
         .left = 360,
         .top = 240,
         .width = 3135,
         .height = 855,
         .text = kGerman,
         .font = Font{"Arial", 9.75, true},
         .fore_color = 0x000000C0,
         .transparent = true,
         .word_wrap = true});
    add({.name = "Picture1",
         .kind = Kind::PictureBox,
         .left = 3720,
         .top = 240,
         .width = 855,
         .height = 855,
         .fore_color = forms::kWindowText,
         .back_color = forms::kWindow,
         .border = true});
    add({.name = "Label2",
         .kind = Kind::Label,
         .container = "Picture1",
         .left = 200,
         .top = -80,
         .width = 405,
         .height = 825,
         .text = "\xC2\xA7",
         .font = Font{"Arial", 36},
         .transparent = true});
}

void FrmDisclaimer::Set_Language() {
    control("Label1").set_text(language::english(program()) ? kEnglish : kGerman);
    set_caption(kCaption);
}

} // namespace vk::infowindows
