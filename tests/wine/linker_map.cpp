#include "linker_map.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace kwirlax::testing {

std::optional<std::uint32_t> SymbolOffset(const char* mapFile, const char* symbol) {
  std::ifstream in(mapFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string map = text.str();
  std::smatch base, address;
  if (!std::regex_search(map, base, std::regex(R"(0x([0-9a-f]+) +__image_base__ = )"))) {
    return std::nullopt;
  }
  // "   0xADDRESS   name", on a line of its own.
  if (!std::regex_search(map, address,
                         std::regex(std::string(R"(\n +0x([0-9a-f]+) +)") + symbol + R"(\r?\n)"))) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoul(address[1], nullptr, 16) -
                                    std::stoul(base[1], nullptr, 16));
}

}  // namespace kwirlax::testing
