// What the user chose, in one place: the windows show and change it, their loads restore it from the settings
// file, and a backup run is asked for from it.
#pragma once
#include "core/drive.h"
#include "core/language.h"
#include <optional>
#include <string>

namespace vk {

struct Choices {
    std::optional<Drive> target;          // the drive list's selection; none when nothing is selected
    Language language = Language::German; // the language window's choice
    std::string initials;                 // as the initials window holds them, saved or not
    unsigned keep = 0;                    // the keep-backups window's choice: 3 or 10, 0 for all
    bool link = false;                    // the Options menu's "link unchanged files"
};

} // namespace vk
