// Command dispatch into a host buffer of exactly the capacity it is given:
// the start of what the plain models send, then the NUL, and no other byte
// written, however far past the NUL; nothing at all for a word that is not
// ours. Input: two capacity bytes (1 to the host's 4096, past the room of
// the widest blocks), a version byte, then the command word and the text,
// split at the first space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugin/command.h"
#include "tests/guarded_buffer.h"
#include "tests/reference_transforms.h"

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
  if (size < 3) return 0;
  const std::size_t capacity = 1 + static_cast<std::size_t>(data[0] | data[1] << 8) % 4096;
  const std::uint32_t version = data[2] % 5;
  std::string line(reinterpret_cast<const char*>(data + 3), size - 3);
  line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
  const std::size_t space = line.find(' ');
  const std::string word = line.substr(0, space);
  const std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);

  // Under AddressSanitizer, any write past the capacity stops the fuzzer.
  kwirlax::testing::GuardedBuffer buffer(capacity);
  const kwirlax::CommandOutcome outcome =
      kwirlax::HandleCommand(word.c_str(), text.c_str(), version, buffer.data(), capacity);

  Require(outcome.handled == IsOurWord(word));
  if (!outcome.handled) {
    Require(outcome.toastMessage == nullptr);
    Require(buffer.Untouched());
    return 0;
  }
  Require((outcome.toastMessage != nullptr) == (version > 2));
  const std::string full = kwirlax::reference::Rewritten(*kwirlax::FindCommand(word), text);
  Require(buffer.Mismatch(std::string_view(full).substr(0, capacity - 1)).empty());
  return 0;
}
