// The keep-backups window: keep all backups of this stick on the target, or only the last 3 or 10.
#pragma once
#include "core/choices.h"
#include "forms/form.h"
#include "platform/system.h"

namespace vk::keeping {

class FrmBackups : public forms::Form {
  public:
    // The controls no file stores, by what they are.
    static constexpr const char* kLogoPanel = "Frame1";
    static constexpr const char* kLogo = "Image1";
    // What keeping the last few does with the others.
    static constexpr const char* kNote = "Label1";

    FrmBackups(forms::Program& program, const platform::System& system, Choices& choices);
    void Set_Language() override;
    unsigned chosen() const { return choices_.keep; }

  protected:
    void build() override;
    void on_load() override;
    void on_close_request() override;

  private:
    platform::System system_;
    Choices& choices_;
};

// How many backups of a stick stay on the target after a backup: 0 for all. A window that is not loaded is
// loaded hidden for it, which restores the choice from the settings file, and unloaded again, so only a
// choice the user made is ever stored.
unsigned kept_backups(forms::Program& program);

} // namespace vk::keeping
