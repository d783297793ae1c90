// The disclaimer window: one text beside a large section sign.
#pragma once
#include "core/choices.h"
#include "forms/form.h"

namespace vk::infowindows {

class FrmDisclaimer : public forms::Form {
  public:
    FrmDisclaimer(forms::Program& program, const Choices& choices);
    void Set_Language() override;

  protected:
    void build() override;
    void on_load() override { centre(); }

  private:
    const Choices& choices_;
};

} // namespace vk::infowindows
