// The Backups window: this stick's backups on the chosen drive, each with what changed against the one before; one
// of them checked against its manifest, its changes listed, opened in Explorer or restored, while the window
// answers.
#pragma once
#include "backup/catalog.h"
#include "backup/inspect.h"
#include "backup/restore.h"
#include "core/backup_changes.h"
#include "core/choices.h"
#include "forms/form.h"
#include "forms/program.h"
#include "forms/toolkit.h"
#include "platform/system.h"
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace vk::checking {

class FrmCheck : public forms::Form {
  public:
    // The controls, by what they are; no file stores them.
    static constexpr const char* kLogoPanel = "Frame1";
    static constexpr const char* kLogo = "Image1";
    static constexpr const char* kList = "List1";
    static constexpr const char* kProgress = "ProgressBar1";
    static constexpr const char* kResult = "Label1";
    static constexpr const char* kChanges = "List2"; // what changed, in place of the result once asked for
    static constexpr const char* kCheckButton = "Command1";
    static constexpr const char* kCancelButton = "Command2";
    static constexpr const char* kCloseButton = "Command3";
    static constexpr const char* kChangesButton = "Command4";
    static constexpr const char* kOpenButton = "Command5";
    static constexpr const char* kRestoreButton = "Command6";

    FrmCheck(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit, Choices& choices);
    void Set_Language() override;
    void on_work_changed() override { show_state(); }

  protected:
    void build() override;
    void on_load() override;
    void on_close_request() override;

  private:
    void inspect_selected();
    void show_changes();
    void open_selected();
    void restore_selected();
    void show_state();
    void begin_work();
    bool end_work();
    // The selected backup, when there is one and nothing runs.
    const backup::KnownBackup* selected() const;
    bool answer(unsigned percent);
    // Runs `task` off the window's thread while the window answers and the bar shows how far it says it is; false
    // from its `go_on` once Cancel or a close was asked for.
    void off_the_thread(const std::function<void(const std::function<bool(unsigned percent)>& go_on)>& task);

    platform::System system_;
    forms::Toolkit& toolkit_; // the turns while a check runs, the result's width as drawn
    Choices& choices_;
    std::optional<Drive> drive_; // the drive listed
    backup::Catalog catalog_;    // the stick's backups on the drive listed
    // Against the backup before each, in the list's order; none for the oldest or without both manifests.
    std::vector<std::optional<backup_changes::Summary>> summaries_;
    std::optional<backup::Inspection> result_;                      // of the selected backup's last check
    std::optional<backup::Restored> restored_;                      // of the last restore
    std::optional<std::optional<backup_changes::Changes>> changes_; // asked for: set, or unknown without manifests
    bool running_ = false;
    std::optional<forms::Program::Work> work_; // while one runs
    bool close_requested_ = false;             // while a check runs: carried out once it has stopped
    std::atomic<bool> stop_{false};
};

} // namespace vk::checking
