// About window.
#include "infowindows/frm_info.h"
#include "core/product.h"
#include "core/window_names.h"
#include "forms/program.h"

namespace vk::infowindows {

using forms::Font;
using forms::Kind;

namespace {

constexpr forms::Color kLinkBlue = 0x00FF0000;
constexpr int kShowNormal = 1;

} // namespace

FrmInfo::FrmInfo(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit)
    : Form(program, std::string(window_names::kInfo)), system_(system), toolkit_(toolkit) {}

// The design, kept in the compact shape of a layout table.
// clang-format off
void FrmInfo::build() {
    design() = {.caption = product::kName, .width = 4380, .height = 1695,
                .border = forms::Border::Sizable, .font = forms::Font{"Arial", 8.25},
                .back_color = forms::kButtonFace, .icon = "APPICON"};

    const auto label = [this](const char* name, double top, const char* text, std::optional<Font> font) {
        return &add({.name = name, .kind = Kind::Label, .left = 120, .top = top, .text = text, .font = font,
                     .fore_color = forms::kButtonText,
                .back_color = forms::kButtonFace, .auto_size = true});
    };
    label(kVersionLabel, 120, product::kFullVersion, Font{"Arial", 9.75, true});
    label(kHeadingLabel, 480, "Info:", Font{"Arial", 8.25, false, true});
    label(kNoticeLabel, 840, product::kAboutNotice, std::nullopt);
    auto* link = label(kLinkLabel, 1080, product::kWebAddress, std::nullopt);
    label(kContactLabel, 1320, product::kContact, std::nullopt);
    add({.name = kLogoBox, .kind = Kind::PictureBox, .left = 2880, .top = 120, .width = 1335, .height = 1455,
         .fore_color = forms::kWindowText, .back_color = forms::kWindow, .border = true});
    add({.name = kLogo, .kind = Kind::Image, .container = kLogoBox, .left = 120, .top = 120, .width = 1140,
         .height = 1200, .picture = "LOGO"});

    link->on_mouse_move = [this](double, double y) { link_moved(y); };
    link->on_click = [this] { link_clicked(); };
}
// clang-format on

void FrmInfo::link_moved(double y) {
    auto& link = control(kLinkLabel);
    const float height = static_cast<float>(link.height());
    const float margin = (height - static_cast<float>(toolkit_.measure(link.font(), link.text()).height)) / 2;
    if (margin < y && y < height - margin) {
        Link_Armed = true;
        link.set_mouse_pointer(forms::kPointerCustom);
        Font underlined = link.font();
        underlined.underline = true;
        link.set_font(underlined);
        link.set_fore_color(kLinkBlue);
    } else {
        Link_Armed = false;
        link.set_mouse_pointer(forms::kPointerDefault);
    }
}

void FrmInfo::on_mouse_move(double, double) {
    auto& link = control(kLinkLabel);
    Font plain = link.font();
    plain.underline = false;
    link.set_font(plain);
    link.set_fore_color(forms::kButtonText);
}

void FrmInfo::link_clicked() {
    if (Link_Armed)
        system_.shell->execute({.owner = toolkit_.owner(*this),
                                .operation = std::nullopt,
                                .file = control(kLinkLabel).text(),
                                .parameters = std::nullopt,
                                .directory = std::nullopt,
                                .show_command = kShowNormal});
}

} // namespace vk::infowindows
