// The main window: drive list, start button, the idle and completion views, the menus and the backup run.
#pragma once
#include "app/backup_reason.h"
#include "app/backup_run.h"
#include "app/keep_backups.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/system.h"
#include <string>

namespace vk::app {

class Hauptform : public forms::Form {
  public:
    Hauptform(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit);

    void Set_Language() override;

  protected:
    void build() override;
    void on_load() override;
    void on_close_request() override;

  private:
    void build_menus();
    void Start_Backup();
    Reason run_backup();
    bool copy(const std::string& source, const std::string& folder);
    void show_outcome(const Reason& reason);
    void Restore_Drive();
    std::string read_initials();
    Kept Keep_Backups(const std::string& folder, const Stick& stick, const platform::Volume& volume,
                      const std::string& identity, std::uint64_t newest, unsigned keep);

    // The window keeps answering while a run checks the stick or the backup.
    enum class Checking { Nothing, Stick, Backup };
    void show_checking(Checking what);
    bool between_folders();

    platform::System system_;
    // Measures the reason line, owns the shell's dialogs, paints during a run.
    forms::Toolkit& toolkit_;
    Reason last_reason_; // which completion message and reason the window shows
    bool running_ = false;
    bool close_requested_ = false; // during a run: carried out once it has ended
    Checking checking_ = Checking::Nothing;
    Kept last_kept_;            // what the completion view says about older backups after a success
    bool recorded_run_ = false; // the last run was due a record: the view says when it got none
};

} // namespace vk::app
