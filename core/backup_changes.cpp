// Comparing two backups' manifests and listings.
#include "core/backup_changes.h"
#include "core/number.h"
#include <algorithm>
#include <unordered_map>

namespace vk::backup_changes {

Changes compare(const std::vector<File>& before, const std::vector<File>& after) {
    std::unordered_map<std::string_view, const File*> earlier;
    earlier.reserve(before.size());
    for (const File& file : before)
        earlier.emplace(file.path, &file);
    Changes changes;
    std::unordered_map<std::string_view, bool> seen;
    for (const File& file : after) {
        const auto found = earlier.find(file.path);
        if (found == earlier.end()) {
            changes.list.push_back({file.path, Mark::Added});
            ++changes.summary.added;
            continue;
        }
        seen.emplace(file.path, true);
        const File& old = *found->second;
        if (old.sha256 == file.sha256)
            continue;
        const bool looks_same = old.size == file.size && old.modified == file.modified;
        changes.list.push_back({file.path, looks_same ? Mark::ContentOnly : Mark::Changed});
        ++changes.summary.changed;
    }
    for (const File& file : before)
        if (!seen.count(file.path)) {
            changes.list.push_back({file.path, Mark::Removed});
            ++changes.summary.removed;
        }
    std::sort(changes.list.begin(), changes.list.end(),
              [](const Change& a, const Change& b) { return a.path < b.path; });
    return changes;
}

std::string summary_text(const Summary& summary) {
    return "+" + std::to_string(summary.added) + " ~" + std::to_string(summary.changed) + " \u2212" +
           std::to_string(summary.removed);
}

bool read_date(std::string_view text, Day& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    const auto year = number::decimal_digits(text.substr(0, 4));
    const auto month = number::decimal_digits(text.substr(5, 2));
    const auto of_month = number::decimal_digits(text.substr(8, 2));
    if (!year || !month || !of_month || *month < 1 || *month > 12 || *of_month < 1 || *of_month > 31)
        return false;
    day = {static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*of_month)};
    return true;
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long days_from_civil(const Day& d) {
    const long y = d.year - (d.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long year_of_era = y - era * 400;
    const long day_of_year = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

} // namespace

long days_between(const Day& from, const Day& to) {
    return days_from_civil(to) - days_from_civil(from);
}

} // namespace vk::backup_changes
