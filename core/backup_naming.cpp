// Backup folder names and the first free one.
#include "core/backup_naming.h"
#include "core/error.h"
#include "core/number.h"

namespace vk::naming {

std::string date_stamp(int year, int month, int day) {
    return number::decimal_text(year, 4) + "-" + number::decimal_text(month, 2) + "-" + number::decimal_text(day, 2);
}

std::string path_safe(std::string_view initials) {
    std::string out;
    for (char ch : initials) {
        const auto u = static_cast<unsigned char>(ch);
        const bool bad = u < 0x20 || u == 0x7F || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos;
        out += bad ? '_' : ch;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

std::string base_name(std::string_view drive, std::string_view stamp) {
    return std::string(drive) + "\\+Vemokeep\\+Vemokeep_" + std::string(stamp);
}

std::string initials_name(std::string_view base, std::string_view initials) {
    return std::string(base) + "_" + std::string(initials);
}

std::string numbered_name(std::string_view base, std::string_view initials, unsigned long number) {
    std::string name(base);
    if (!initials.empty())
        name += "_" + std::string(initials);
    return name + "_" + std::to_string(number);
}

namespace {

struct Answer {
    bool exists;
    bool failed;
};

Answer ask(const Probe& probe, const std::string& path) {
    try {
        return {probe(path), false};
    } catch (const Error&) {
        return {true, true};
    }
}

} // namespace

std::string parent_folder(std::string_view drive) {
    return std::string(drive) + "\\+Vemokeep";
}

std::optional<std::string> choose_destination(std::string_view drive, std::string_view stamp, std::string_view initials,
                                              const Probe& probe) {
    const std::string parent = parent_folder(drive);
    const auto name = choose_name(parent, stamp, initials, probe);
    if (!name)
        return std::nullopt;
    return parent + "\\" + *name;
}

std::optional<std::string> choose_name(std::string_view parent, std::string_view stamp, std::string_view initials,
                                       const Probe& probe) {
    const std::string base = "+Vemokeep_" + std::string(stamp);
    const auto in_parent = [&parent](const std::string& name) { return std::string(parent) + "\\" + name; };
    const std::string with_initials = initials_name(base, initials);
    // Both probes, always, in this order.
    const bool base_exists = ask(probe, in_parent(base)).exists;
    const bool initials_exists = ask(probe, in_parent(with_initials)).exists;
    if (!base_exists && !initials_exists)
        return initials.empty() ? base : with_initials;

    unsigned failures_in_a_row = 0;
    for (unsigned long number = 1;; ++number) {
        const std::string name = numbered_name(base, initials, number);
        const Answer answer = ask(probe, in_parent(name));
        if (!answer.exists)
            return name;
        failures_in_a_row = answer.failed ? failures_in_a_row + 1 : 0;
        if (failures_in_a_row >= kMaxFailedProbes)
            return std::nullopt;
    }
}

} // namespace vk::naming
