// The about window: name, version, logo, the maker's lines and the web link.
#pragma once
#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/system.h"

namespace vk::infowindows {

class FrmInfo : public forms::Form {
  public:
    // The controls, by what they are; no file stores them.
    static constexpr const char* kVersionLabel = "Info";
    static constexpr const char* kHeadingLabel = "Label4";
    static constexpr const char* kNoticeLabel = "Label6";
    static constexpr const char* kLinkLabel = "lblHyperlink";
    static constexpr const char* kContactLabel = "Label5";
    static constexpr const char* kLogoBox = "Picture1";
    static constexpr const char* kLogo = "Image1";

    FrmInfo(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit);
    bool link_armed() const { return Link_Armed; }

  protected:
    void build() override;
    void on_load() override { centre(); }
    void on_mouse_move(double x, double y) override;

  private:
    void link_moved(double y);
    void link_clicked();

    platform::System system_;
    forms::Toolkit& toolkit_; // where the link's text lies, the owner of what the link opens
    // Outlives an unload, as the window's module state does.
    bool Link_Armed = false;
};

} // namespace vk::infowindows
