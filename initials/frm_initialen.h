// The initials window and the initials file it reads, re-creates and saves.
#pragma once
#include "core/choices.h"
#include "forms/form.h"
#include "platform/system.h"
#include <string>

namespace vk::initials {

// The initials file's name in the program's own folder (core/own_folder.h).
inline constexpr const char* kInitialsName = "+Vemokeep_Initialen.txt";
// The recovery path writes the file under this spelling; on the stick both reach the same file.
inline constexpr const char* kRecoveredName = "+Vemokeep_initialen.txt";

class FrmInitialen : public forms::Form {
  public:
    // The controls no file stores, by what they are.
    static constexpr const char* kPromptLabel = "Label1";
    static constexpr const char* kSaveButton = "cmdSave";
    static constexpr const char* kCloseButton = "Command1";

    FrmInitialen(forms::Program& program, const platform::System& system, Choices& choices);
    void Set_Language() override;

  protected:
    void build() override;
    void on_load() override;

  private:
    void read_file();
    void recover();
    void save();

    platform::System system_;
    Choices& choices_;
    std::string Initials_File;
};

} // namespace vk::initials
