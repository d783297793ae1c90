// The language window: the English and German option buttons with their flags.
#pragma once
#include "core/choices.h"
#include "forms/form.h"
#include "platform/system.h"

namespace vk::language {

class FrmLanguages : public forms::Form {
  public:
    // The controls no file stores, by what they are.
    static constexpr const char* kFlagPanel = "Frame1";
    static constexpr const char* kBritishFlag = "Image1";
    static constexpr const char* kGermanFlag = "Image2";

    FrmLanguages(forms::Program& program, const platform::System& system, Choices& choices);
    void Set_Language() override;

  protected:
    void build() override;
    void on_load() override;
    void on_close_request() override;

  private:
    platform::System system_;
    Choices& choices_;
};

} // namespace vk::language
