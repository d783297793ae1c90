// The check-a-backup window: this stick's backups on the chosen drive, and one of them held against its manifest
// on a worker thread while the window answers.
#pragma once
#include "backup/catalog.h"
#include "backup/inspect.h"
#include "core/choices.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/system.h"
#include <atomic>
#include <optional>
#include <vector>

namespace vk::inspecting {

class FrmCheck : public forms::Form {
  public:
    // The controls, by what they are; no file stores them.
    static constexpr const char* kLogoPanel = "Frame1";
    static constexpr const char* kLogo = "Image1";
    static constexpr const char* kList = "List1";
    static constexpr const char* kProgress = "ProgressBar1";
    static constexpr const char* kResult = "Label1";
    static constexpr const char* kCheckButton = "Command1";
    static constexpr const char* kCancelButton = "Command2";
    static constexpr const char* kCloseButton = "Command3";

    FrmCheck(forms::Program& program, const platform::System& system, forms::Toolkit& toolkit, Choices& choices);
    void Set_Language() override;
    void on_work_changed() override { show_state(); }

  protected:
    void build() override;
    void on_load() override;
    void on_close_request() override;

  private:
    void Inspect_Backup();
    void show_state();

    platform::System system_;
    forms::Toolkit& toolkit_; // the turns while a check runs, the result's width as drawn
    Choices& choices_;
    std::optional<Drive> drive_;               // the drive listed
    backup::Catalog catalog_;                  // the stick's backups on the drive listed
    std::optional<backup::Inspection> result_; // of the selected backup's last check
    bool running_ = false;
    bool close_requested_ = false; // while a check runs: carried out once it has stopped
    std::atomic<bool> stop_{false};
};

} // namespace vk::inspecting
