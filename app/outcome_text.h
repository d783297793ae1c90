// The main window's texts beyond its controls': the completion message, the drive list's tip and the one line under
// the view (the check under way, the reason of a failure, what a success should tell, the last backup), each from
// what it says and the language.
#pragma once
#include "backup/last.h"
#include "backup/reason.h"
#include "backup/run.h"
#include "core/language.h"
#include "forms/control.h"
#include "forms/toolkit.h"
#include "platform/clock.h"
#include <optional>
#include <string>

namespace vk::app {

inline constexpr double kReasonLineWidth = 3255; // twips: the line's label, within which a reason is fitted

// "successful" or "not successful", by the outcome's reason.
const char* completion_message(const backup::Outcome& outcome, Language language);
const char* drive_hint(Language language);
// The check under way, with how far it is when `percent` is not negative.
std::string checking_line(backup::Reading what, int percent, Language language);
// Why a run failed, with its path shortened to fit the line as drawn in `font`; empty for no failure.
std::string reason_line(Language language, const backup::Reason& reason, forms::Toolkit& toolkit,
                        const forms::Font& font);
// After a success, what the user should know first: a backup without its manifest, then an earlier backup found
// changed, then what keeping did; empty when there is nothing to say.
std::string success_line(Language language, const backup::Outcome& outcome);
// When and where the stick was last backed up, and how long ago when that is 14 days or more; empty when that is
// unknown.
std::string last_backup_line(Language language, const std::optional<backup::LastBackup>& last,
                             const platform::Date& today);

} // namespace vk::app
