// The list of what did not arrive, with its texts in both languages.
#include "backup/missing_list.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"

namespace vk::backup {
namespace {

// What the list of entries that did not arrive says, in the language of the run.
struct ListText {
    Language language;
    const char* file_name; // in the backup folder
    const char* heading;   // followed by the stick's root
    const char* missing;
    const char* other_kind;
    const char* other_size;
    const char* changed;
};

constexpr ListText kListTexts[] = {
    {Language::German, "+Vemokeep_UNVOLLSTAENDIG.txt",
     "Diese Sicherung ist unvollst\xC3\xA4ndig. Diese Eintr\xC3\xA4ge fehlen von", "fehlt", "andere Art",
     "andere Gr\u00f6\u00dfe", "beim Kopieren ge\u00e4ndert"},
    {Language::English, "+Vemokeep_INCOMPLETE.txt", "This backup is incomplete. These entries did not arrive from",
     "missing", "other kind", "other size", "changed during the copy"},
};

const ListText& list_text(Language language) {
    return language == Language::English ? kListTexts[1] : kListTexts[0];
}

// A name for the list that no entry of the stick's root and nothing in the backup folder already has.
std::string list_file(platform::Files& files, const std::vector<platform::FolderEntry>& root, const std::string& folder,
                      const char* name) {
    const std::string base(name);
    const auto dot = base.rfind('.');
    for (int number = 1; number < 100; ++number) {
        const std::string candidate =
            number == 1 ? base : base.substr(0, dot) + "_" + std::to_string(number) + base.substr(dot);
        bool taken = false;
        for (const auto& entry : root)
            taken = taken || text::same_ascii_nocase(entry.name, candidate);
        try {
            taken = taken || files.attributes(path::join(folder, candidate)).exists;
        } catch (const Error&) {
            taken = true;
        }
        if (!taken)
            return path::join(folder, candidate);
    }
    return {};
}

} // namespace

void write_missing_list(platform::Files& files, const std::vector<platform::FolderEntry>& root_entries,
                        const std::string& stick_root, const std::string& folder, const std::vector<Missing>& missing,
                        Language language) {
    const ListText& texts = list_text(language);
    const std::string path = list_file(files, root_entries, folder, texts.file_name);
    if (path.empty())
        return;
    std::string text = std::string(texts.heading) + " " + stick_root + "\r\n\r\n";
    for (const Missing& entry : missing) {
        const char* what = entry.what == Missing::What::Missing     ? texts.missing
                           : entry.what == Missing::What::OtherKind ? texts.other_kind
                           : entry.what == Missing::What::OtherSize ? texts.other_size
                                                                    : texts.changed;
        text += entry.path + "\t" + what + "\r\n";
    }
    try {
        files.write_unicode_text(path, text);
    } catch (const Error&) {
        // The completion view says the backup failed all the same.
    }
}

} // namespace vk::backup
