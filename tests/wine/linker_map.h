// What the tests read in a GNU ld map, written beside each image: where a
// symbol of ours lies, so that a test can read what the image's own code
// put there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kwirlax::testing {

// The DLL's map, beside it.
inline constexpr char kPluginMapFile[] = "kwirlax_plugin.map";

// A map's whole text; empty when it cannot be read.
std::string ReadMapFile(const char* file);

// The address that a map gives a global symbol (as the map writes it) less
// the image's preferred base; nothing when the map does not name it.
std::optional<std::uint32_t> SymbolOffset(const std::string& map, const std::string& symbol);

}  // namespace kwirlax::testing
