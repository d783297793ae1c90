// The shell copy request: the operation code, the flag word and the two path lists.
#include "shellcopy/file_operation.h"
#include "core/shell_record.h"

namespace vk {

bool FileOperation(platform::Shell& shell, std::uintptr_t owner, const Variant& Mode, const std::string& Source,
                   const std::string& Dest, const Variant& Abfrage, const Variant& Sichtbar) {
    const std::int32_t func = Mode.to_int32();
    const std::uint16_t flags = shell_record::flag_word(Abfrage.equals_false(), Sichtbar.equals_false());
    const platform::FileOpOutcome outcome = shell.file_operation(
        owner, static_cast<std::uint32_t>(func), shell_record::from_list(Source), shell_record::to_list(Dest), flags);
    // A cancel can come back as 0 from some shells; only the aborted flag tells it apart from success.
    return outcome.code == 0 && !outcome.any_aborted;
}

} // namespace vk
