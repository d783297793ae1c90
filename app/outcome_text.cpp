// The main window's messages and lines, as plain functions of what they say and the language.
#include "app/outcome_text.h"
#include "core/backup_changes.h"
#include "core/drive.h"
#include "core/shown.h"
#include "core/text.h"
#include "forms/fit.h"
#include "language/texts.h"
#include <cstdint>

namespace vk::app {

using backup::Reason;
using backup::Why;
using vk::text::replaced;

namespace {

// The main window's texts beyond its controls', shown by state: the completion message, the drive list's tip, the
// checking lines, and the line after a success that kept older backups or not ({count}, {due} and {changed} filled in).
enum class Message {
    Success,
    Failure,
    DriveHint,
    CheckingStick,
    CheckingBackup,
    RecycledOne,
    RecycledMany,
    RecycledPart,
    NoRecycleBin,
    ChangedKeptOne,
    ChangedKeptMany,
    RecycledChangedKept,
    NoRecord,
    NoIdentity,
    LastBackup,
    LastBackupAge,
    NoManifest,
    EarlierChanged,
    EarlierChangedOne,
};

// clang-format off
constexpr language::KeyedText<Message> kMessages[] = {
    {Message::Success,
     "Der Sicherungsvorgang war erfolgreich. Klicken sie OK um das Programm zu beenden.",
     "Your Backup was successful.\nExit Program:"},
    {Message::Failure,
     "Der Sicherungsvorgang war nicht erfolgreich. Klicken sie OK um das Programm zu beenden.",
     "Your Backup was not successful.\nExit Program:"},
    {Message::DriveHint, "W\xC3\xA4hlen sie hier das Laufwerk, auf das gespeichert werden soll.",
     "Choose Backup Folder."},
    {Message::CheckingStick, "Der Stick wird gepr\u00fcft \u2026", "Checking the stick \u2026"},
    {Message::CheckingBackup, "Die Sicherung wird gepr\u00fcft \u2026", "Checking the backup \u2026"},
    {Message::RecycledOne, "In den Papierkorb verschoben: 1 \xC3\xA4ltere Sicherung",
     "Moved to the Recycle Bin: 1 older backup"},
    {Message::RecycledMany, "In den Papierkorb verschoben: {count} \xC3\xA4ltere Sicherungen",
     "Moved to the Recycle Bin: {count} older backups"},
    {Message::RecycledPart, "In den Papierkorb verschoben: nur {count} von {due} \xC3\xA4lteren",
     "Moved to the Recycle Bin: only {count} of {due} older"},
    {Message::NoRecycleBin, "Kein Papierkorb: keine entfernt", "No Recycle Bin: none removed"},
    {Message::ChangedKeptOne, "1 \xC3\xA4ltere Sicherung ver\xC3\xA4ndert: behalten", "1 older backup changed: kept"},
    {Message::ChangedKeptMany, "{changed} \xC3\xA4ltere Sicherungen ver\xC3\xA4ndert: behalten",
     "{changed} older backups changed: kept"},
    {Message::RecycledChangedKept, "In den Papierkorb verschoben: {count}, ver\xC3\xA4ndert behalten: {changed}",
     "Moved to the Recycle Bin: {count}, changed and kept: {changed}"},
    {Message::NoRecord, "Kein Protokoll: nichts entfernt", "No record: nothing removed"},
    {Message::NoIdentity, "Stick ohne Kennung: nichts entfernt", "Stick without identity: nothing removed"},
    {Message::LastBackup, "Zuletzt gesichert: {date} auf {drive}", "Last backup: {date} on {drive}"},
    {Message::LastBackupAge, "Zuletzt gesichert: {date} auf {drive}, vor {days} Tagen",
     "Last backup: {date} on {drive}, {days} days ago"},
    {Message::NoManifest, "Erfolgreich, aber ohne Manifest: {path} nicht schreibbar",
     "Successful, but no manifest: cannot write {path}"},
    {Message::EarlierChanged, "Fr\xC3\xBChere Sicherung ver\xC3\xA4ndert: {path}, {count} Dateien neu kopiert",
     "Earlier backup changed: {path}, {count} files copied anew"},
    {Message::EarlierChangedOne, "Fr\xC3\xBChere Sicherung ver\xC3\xA4ndert: {path}, 1 Datei neu kopiert",
     "Earlier backup changed: {path}, 1 file copied anew"},
};

// The reason line after a failure, a row for each reason in the order of backup::Why ({path}, {drive}, {count},
// {needed} and {free} filled in); where one entry reads otherwise than several, the "one" texts say it.
struct ReasonText {
    Why key;
    const char* german;
    const char* english;
    const char* german_one = nullptr;
    const char* english_one = nullptr;
};

constexpr ReasonText kReasons[] = {
    {Why::None, "", ""},
    {Why::NoDrive, "Kein Ziellaufwerk gew\xC3\xA4hlt", "No target drive chosen"},
    {Why::NoStick, "Das Laufwerk des Programms ist unbekannt", "The program's drive is unknown"},
    {Why::NoName, "Kein freier Ordnername auf {drive}", "No free folder name on {drive}"},
    {Why::NotReady, "Laufwerk {drive} ist nicht bereit", "Drive {drive} is not ready"},
    {Why::Unreadable, "Nicht lesbar: {path}", "Cannot read {path}"},
    {Why::Unlistable, "Name nicht kopierbar: {path}", "Cannot copy the name {path}"},
    {Why::CaseTwins, "Nur in Gro\xC3\x9F/klein verschieden: {path}", "Names differ only in case: {path}"},
    {Why::Nothing, "Nichts zu sichern auf {drive}", "Nothing to back up on {drive}"},
    {Why::PathTooLong, "Pfad zu lang: {path}", "Path too long: {path}"},
    {Why::TooBigForFat, "Zu gro\xC3\x9F f\xC3\xBCr FAT ({drive}): {path}", "Too big for FAT ({drive}): {path}"},
    {Why::NoSpace, "{drive} zu klein: {needed} n\xC3\xB6tig, {free} frei", "{drive} too small: {needed} needed, {free} free"},
    {Why::FileInTheWay, "Eine Datei steht im Weg: {path}", "A file is in the way: {path}"},
    {Why::NoFolder, "Ordner nicht anlegbar: {path}", "Cannot make the folder {path}"},
    {Why::CopyFailed, "Kopieren gescheitert oder abgebrochen", "Copy failed or cancelled"},
    {Why::Incomplete, "{count} fehlen, zuerst: {path}", "{count} missing, first: {path}", "1 fehlt: {path}",
     "1 missing: {path}"},
    {Why::Changed, "Beim Kopieren ge\xC3\xA4ndert: {path}", "Changed during the copy: {path}"},
    {Why::NotChecked, "Die Sicherung wurde nicht gepr\u00fcft", "The backup was not checked"},
    {Why::InsideBackups, "In einem Sicherungsordner: {path}", "Inside a backups folder: {path}"},
};
// clang-format on

// Rows in the order of their enumerations, so a text is found by its number.
static_assert(language::in_key_order(kMessages, Message::EarlierChangedOne));
static_assert(language::in_key_order(kReasons, Why::InsideBackups));

const char* text(Message message, Language language) {
    return vk::language::keyed_text(kMessages, message, language);
}

const char* reason_text(const Reason& reason, Language language) {
    const ReasonText& row = kReasons[static_cast<std::size_t>(reason.why)];
    if (reason.count == 1 && row.german_one)
        return language == Language::English ? row.english_one : row.german_one;
    return language == Language::English ? row.english : row.german;
}

// What keeping did, or why it did nothing.
std::string kept_line(Language language, const backup::Outcome& o) {
    const backup::Kept& k = o.kept;
    if (o.due_record && !o.recorded)
        return text(Message::NoRecord, language);
    if (k.no_identity)
        return text(Message::NoIdentity, language);
    const std::string count = std::to_string(k.recycled);
    const std::string changed = std::to_string(k.changed);
    if (k.recycled == 0 && k.no_recycle_bin)
        return text(Message::NoRecycleBin, language);
    if (k.due == 0)
        return "";
    if (k.changed > 0 && k.recycled == 0 && !k.failed)
        return replaced(text(k.changed == 1 ? Message::ChangedKeptOne : Message::ChangedKeptMany, language),
                        "{changed}", changed);
    if (k.changed > 0 && k.recycled + k.changed == k.due)
        return replaced(replaced(text(Message::RecycledChangedKept, language), "{count}", count), "{changed}", changed);
    if (k.recycled == k.due)
        return replaced(text(k.recycled == 1 ? Message::RecycledOne : Message::RecycledMany, language), "{count}",
                        count);
    const std::string due = std::to_string(k.due - k.changed);
    return replaced(replaced(text(Message::RecycledPart, language), "{count}", count), "{due}", due);
}

} // namespace

const char* completion_message(const backup::Outcome& outcome, Language language) {
    return text(outcome.reason.why != Why::None ? Message::Failure : Message::Success, language);
}

const char* drive_hint(Language language) {
    return text(Message::DriveHint, language);
}

std::string checking_line(backup::Reading what, int percent, Language language) {
    if (what == backup::Reading::Nothing)
        return "";
    const std::string line =
        text(what == backup::Reading::Stick ? Message::CheckingStick : Message::CheckingBackup, language);
    return percent < 0 ? line : line + " " + std::to_string(percent) + " %";
}

std::string reason_line(Language language, const Reason& r, forms::Toolkit& toolkit, const forms::Font& font) {
    if (r.why == Why::None)
        return "";
    std::string text = reason_text(r, language);
    text = replaced(text, "{drive}", r.drive ? r.drive->shown() : std::string());
    text = replaced(text, "{count}", std::to_string(r.count));
    text = replaced(text, "{needed}", shown::megabytes(r.needed, language, false));
    text = replaced(text, "{free}", shown::megabytes(r.free, language, false));
    // One line within the window; the drive written as every text writes a drive.
    return forms::fit_path(toolkit, font, text, Drive::shown_path(r.path), kReasonLineWidth);
}

// Names without their folder, which the user just chose: the line has two rows.
std::string success_line(Language language, const backup::Outcome& o) {
    if (!o.no_manifest.empty())
        return replaced(text(Message::NoManifest, language), "{path}",
                        o.no_manifest.substr(o.no_manifest.find_last_of('\\') + 1));
    if (o.earlier_changed) {
        const Message message = o.earlier_changed->files == 1 ? Message::EarlierChangedOne : Message::EarlierChanged;
        return replaced(replaced(text(message, language), "{count}", std::to_string(o.earlier_changed->files)),
                        "{path}", o.earlier_changed->folder);
    }
    return kept_line(language, o);
}

// A backup this many days old or more is said to be old.
constexpr long kOldAfterDays = 14;

// The idle view's line: when and where the stick was last backed up, the date as each language writes it; how long
// ago when that is long. A clock set back shows no age.
std::string last_backup_line(Language language, const std::optional<backup::LastBackup>& last,
                             const platform::Date& today) {
    backup_changes::Day made;
    if (!last || !backup_changes::read_date(last->date, made))
        return "";
    const long age = backup_changes::days_between(made, {today.year, today.month, today.day});
    const std::string date = shown::date(last->date, language);
    const std::string line = replaced(
        replaced(text(age >= kOldAfterDays ? Message::LastBackupAge : Message::LastBackup, language), "{date}", date),
        "{drive}", last->drive.shown());
    return replaced(line, "{days}", std::to_string(age));
}

} // namespace vk::app
