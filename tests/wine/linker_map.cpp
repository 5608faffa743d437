#include "linker_map.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace kwirlax::testing {

std::string ReadMapFile(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::uint32_t> SymbolOffset(const std::string& map, const std::string& symbol) {
  std::smatch base, address;
  // "   0xADDRESS   name", on a line of its own, or "name = ." for a symbol
  // that a linker script defines.
  const std::regex line(R"(\n +0x([0-9a-f]+) +)" +
                        std::regex_replace(symbol, std::regex(R"([.$@])"), R"(\$&)") +
                        R"(( = \.)?\r?\n)");
  if (!std::regex_search(map, base, std::regex(R"(0x([0-9a-f]+) +__image_base__ = )")) ||
      !std::regex_search(map, address, line)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoul(address[1], nullptr, 16) -
                                    std::stoul(base[1], nullptr, 16));
}

}  // namespace kwirlax::testing
