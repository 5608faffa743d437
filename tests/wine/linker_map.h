// What the tests read in a GNU ld map, written beside each image: where a
// variable of ours lies, so that a test can read what the image's own code
// put there.
#pragma once

#include <cstdint>
#include <optional>

namespace kwirlax::testing {

// The address of a global symbol (its C name) less the image's preferred
// base, or nothing when the map cannot be read or does not name it.
std::optional<std::uint32_t> SymbolOffset(const char* mapFile, const char* symbol);

}  // namespace kwirlax::testing
