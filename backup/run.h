// The backup run: what the user chose in, what happened out, each step a unit of this folder. The windows
// build the request and show the outcome; nothing here knows a window.
#pragma once
#include "backup/keep.h"
#include "backup/name.h"
#include "backup/reason.h"
#include "core/drive.h"
#include "core/language.h"
#include "platform/system.h"
#include <cstdint>
#include <optional>
#include <string>

namespace vk::backup {

struct Request {
    std::optional<Drive> stick;           // the program's own drive, whose whole content is copied; none: unknown
    std::optional<Drive> target;          // none: nothing chosen
    std::string initials;                 // as the user typed them
    unsigned keep = 0;                    // how many of this stick's backups stay on the target; 0 for all
    Language language = Language::German; // of what the run writes (the list of what did not arrive)
    bool link = false; // files unchanged since the stick's last complete backup there become links to it
};

// What the run reads, for the window to say: the stick before the copy (walked, and with linking its files hashed
// beside the earlier copies), the backup after it (verified, and its files hashed for the manifest), or nothing
// while the shell copies.
enum class Reading { Nothing, Stick, Backup };

// How the run keeps its window alive: the window shows what is read, answers between folders and after the copy,
// and owns the shell's dialogs.
class Progress {
  public:
    virtual ~Progress() = default;
    virtual void reading(Reading what) = 0;
    // How far the hashing of what is read is, 0 to 100.
    virtual void hashed(unsigned percent) = 0;
    // The window answers what waited; false when a close was asked for or the window is gone: the run stops.
    virtual bool carry_on() = 0;
    virtual std::uintptr_t owner() = 0;
};

struct Outcome {
    std::optional<Destination> destination; // the backup folder, once named
    Reason reason;                          // Why::None for a complete backup
    bool due_record = false;                // a complete backup onto another drive of a readable stick
    bool recorded = false;                  // and its record was written and reads back
    // Of a complete backup: set when its manifest could not be written and read back, the file it was to be.
    std::string no_manifest;
    // With linking: the earlier backup whose copies read other than its manifest, and how many were copied anew.
    struct EarlierChanged {
        std::string folder; // its name
        std::uint64_t files = 0;
    };
    std::optional<EarlierChanged> earlier_changed;
    Kept kept; // what keeping did
};

// The steps of the table in docs/architecture.md: name, identity, walk, link, precheck, make, copy, verify, protect,
// manifest, record, keep; the first step that refuses ends the run with its reason. Only a verified, complete backup
// gets a record and lets older ones go.
Outcome run(const Request& request, platform::System& system, Progress& progress);

} // namespace vk::backup
