// Backups written by hand on the harness's scratch drives, as a run leaves them where it matters to the catalog:
// a folder of files and the record beside it that says what the folder holds.
#pragma once
#include "core/backup_record.h"
#include "tests/support/app_harness.h"
#include <cstdint>
#include <string>

namespace vk::test {

// The stick's identity and serial that hand-made backups carry unless told otherwise.
inline const std::string kHandMadeIdentity = "3F2A9C0B51E84D7A96C1E0B2D4F60A18";
inline constexpr std::uint32_t kHandMadeSerial = 0x1A2B3C4D;

// The folder `folder` in the +Vemokeep of `drive` (c, d or e) holding one file, and its record: made the
// `sequence`th there by the stick of `identity` and `serial`, the folder as its record says.
backup_record::Record hand_made_backup(AppHarness& h, char drive, const std::string& folder, std::uint64_t sequence,
                                       const std::string& identity = kHandMadeIdentity,
                                       std::uint32_t serial = kHandMadeSerial);

// The record written beside its folder in the +Vemokeep of `drive`.
void write_record(AppHarness& h, char drive, const backup_record::Record& record);

// The Linux folder of `drive`'s +Vemokeep.
std::filesystem::path keep_folder(const AppHarness& h, char drive);

} // namespace vk::test
