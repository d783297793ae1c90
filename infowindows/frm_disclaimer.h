// The disclaimer window: one text beside a large section sign.
#pragma once
#include "core/choices.h"
#include "forms/form.h"

namespace vk::infowindows {

class FrmDisclaimer : public forms::Form {
  public:
    // The controls, by what they are; no file stores them.
    static constexpr const char* kNoticeLabel = "Label1";
    static constexpr const char* kSignBox = "Picture1";
    static constexpr const char* kSignLabel = "Label2";

    FrmDisclaimer(forms::Program& program, const Choices& choices);
    void Set_Language() override;

  protected:
    void build() override;
    void on_load() override { centre(); }

  private:
    const Choices& choices_;
};

} // namespace vk::infowindows
