// Command dispatch into a host buffer of exactly the capacity it is given:
// never a write past it, always a terminated result, nothing at all for a
// word that is not ours. Input: a capacity byte, a version byte, then the
// command word and the text, split at the first space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "plugin/command.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsOurWord(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
  for (const char* ours : {"/xmixed", "/xkwx", "/xkwirlax", "/xleet", "/xbackwards", "/xbw"}) {
    if (lower == ours) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t capacity = 1 + data[0] % 64;
  const std::uint32_t version = data[1] % 5;
  std::string line(reinterpret_cast<const char*>(data + 2), size - 2);
  line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
  const std::size_t space = line.find(' ');
  const std::string word = line.substr(0, space);
  const std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);

  // Exactly capacity bytes on the heap, so that AddressSanitizer sees any
  // write past them.
  const auto buffer = std::make_unique<char[]>(capacity);
  std::memset(buffer.get(), 0x5A, capacity);
  const kwirlax::CommandOutcome outcome =
      kwirlax::HandleCommand(word.c_str(), text.c_str(), version, buffer.get(), capacity);

  Require(outcome.handled == IsOurWord(word));
  if (!outcome.handled) {
    Require(outcome.toastMessage == nullptr);
    for (std::size_t i = 0; i < capacity; ++i) Require(buffer[i] == 0x5A);
    return 0;
  }
  Require((outcome.toastMessage != nullptr) == (version > 2));
  const std::size_t written = strnlen(buffer.get(), capacity);
  Require(written < capacity);
  const std::string full = kwirlax::RewriteText(*kwirlax::FindCommand(word), text);
  Require(std::string(buffer.get(), written) == full.substr(0, capacity - 1));
  return 0;
}
