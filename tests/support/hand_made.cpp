// Backups written by hand.
#include "tests/support/hand_made.h"

namespace vk::test {

std::filesystem::path keep_folder(const AppHarness& h, char drive) {
    return (drive == 'c' ? h.system_disk : drive == 'e' ? h.stick : h.target) / "+Vemokeep";
}

void write_record(AppHarness& h, char drive, const backup_record::Record& record) {
    h.system.files->write_unicode_text(std::string(1, drive) + ":\\+Vemokeep\\" +
                                           backup_record::file_name(record.folder),
                                       backup_record::write(record));
}

backup_record::Record hand_made_backup(AppHarness& h, char drive, const std::string& folder, std::uint64_t sequence,
                                       const std::string& identity, std::uint32_t serial) {
    AppHarness::write(keep_folder(h, drive) / folder / "a.txt", folder);
    // The time as the file system gives it, in the record's ticks.
    const auto listed = h.system.files->list_folder(std::string(1, drive) + ":\\+Vemokeep\\" + folder);
    backup_record::Record record;
    record.folder = folder;
    record.date = "2024-03-09";
    record.time = "10:15:03.250";
    record.sequence = sequence;
    record.identity = identity;
    record.serial = serial;
    record.label = "STICK";
    record.files = 1;
    record.bytes = folder.size();
    record.newest = listed.at(0).modified;
    record.program = "+Vemokeep v1.0.1.9";
    write_record(h, drive, record);
    return record;
}

} // namespace vk::test
