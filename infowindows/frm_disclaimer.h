// The disclaimer window: one text beside a large section sign.
#pragma once
#include "forms/form.h"

namespace vk::infowindows {

class FrmDisclaimer : public forms::Form {
  public:
    explicit FrmDisclaimer(forms::Program& program);
    void Set_Language() override;

  protected:
    void build() override;
    void on_load() override { centre(); }
};

} // namespace vk::infowindows
