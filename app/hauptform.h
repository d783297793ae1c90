// The main window: drive list, start button, the idle and completion views, the menus; a view of the backup run.
#pragma once
#include "backup/last.h"
#include "backup/run.h"
#include "core/choices.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/system.h"
#include <cstdint>
#include <optional>

namespace vk::app {

class Hauptform : public forms::Form, private backup::Progress {
  public:
    Hauptform(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit);
    Hauptform(const Hauptform&) = delete;
    Hauptform& operator=(const Hauptform&) = delete;

    // Looks for this stick's last complete backup off the interface thread while the window answers; the idle view
    // then says it.
    void look_for_last_backup();

    void Set_Language() override;
    void on_work_changed() override;
    // The user's choices, which the other windows show and change.
    Choices& choices() { return choices_; }

  protected:
    void build() override;
    void on_load() override;
    void on_close_request() override;

  private:
    void build_menus();
    void Start_Backup();
    backup::Request request();
    void show_outcome(const backup::Outcome& outcome);
    void Restore_Drive();

    // The window keeps answering while a run checks the stick or the backup.
    void reading(backup::Reading what) override;
    void hashed(unsigned percent) override;
    bool carry_on() override;
    std::uintptr_t owner() override;

    platform::System system_;
    // Measures the reason line, owns the shell's dialogs, paints during a run.
    forms::Toolkit& toolkit_;
    Choices choices_;
    backup::Outcome last_; // what the completion view shows: the message, the reason or what keeping did
    bool running_ = false;
    bool close_requested_ = false; // during a run: carried out once it has ended
    backup::Reading checking_ = backup::Reading::Nothing;
    int percent_ = -1; // how far the check of the backup's content is; -1 before it begins
    bool outcome_shown_ = false;
    std::optional<backup::LastBackup> last_backup_;
    bool searching_ = false; // for the last backup
};

} // namespace vk::app
