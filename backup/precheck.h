// The precheck step of a run: whether the backup can be written at all, before anything is written.
#pragma once
#include "backup/name.h"
#include "backup/reason.h"
#include "backup/walk.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

// The first refusal of the content below `from` (its entries named from there: "e:\") going to the folder `into` on
// `target`: a path the shell cannot write, a file FAT cannot hold, more than the free space. The `shared` bytes
// (files linked to an earlier backup) take no space.
std::optional<Reason> precheck(const std::vector<Node>& copied, const std::string& from, const std::string& into,
                               const FoundDrive& target, std::uint64_t shared = 0);

} // namespace vk::backup
