// Command dispatch into a host buffer of exactly the capacity it is given,
// in a code page that the input picks (its size, as in the transform
// fuzzer): the whole characters of what the model over that code page's
// characters sends that fit, then the NUL, and no other byte written,
// however far past the NUL; nothing at all for a word that is not ours.
// Input: two capacity bytes (1 to the host's 4096, past the room of the
// widest blocks), a version byte, then the command word and the text, split
// at the first space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "plugin/command.h"
#include "tests/code_page_model.h"
#include "tests/guarded_buffer.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Which effect a word asks for, its letters in either case; none when the
// word is not ours.
std::optional<kwirlax::Effect> EffectOf(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
  for (const char* mixed : {"/xmixed", "/xkwx", "/xkwirlax"}) {
    if (lower == mixed) return kwirlax::Effect::MixedCase;
  }
  if (lower == "/xleet") return kwirlax::Effect::Leet;
  if (lower == "/xbackwards" || lower == "/xbw") return kwirlax::Effect::Backwards;
  return std::nullopt;
}

// What the host is sent, as characters: a leet text that begins with "/"
// gets a second one.
std::vector<kwirlax::model::Character> Sent(kwirlax::Effect effect,
                                            const kwirlax::model::PageName& page,
                                            const std::string& text) {
  namespace model = kwirlax::model;
  const std::vector<model::Character> characters = model::Segment(page, text);
  switch (effect) {
    case kwirlax::Effect::MixedCase:
      return model::ModelMixedCase(characters);
    case kwirlax::Effect::Leet: {
      std::vector<model::Character> leet = model::ModelLeet(page, characters);
      if (!leet.empty() && leet.front().bytes[0] == '/')
        leet.insert(leet.begin(), model::Character{"/", false});
      return leet;
    }
    case kwirlax::Effect::Backwards:
      return model::ModelBackwards(characters);
  }
  return characters;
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

  namespace model = kwirlax::model;
  const std::vector<model::PageName>& pages = model::Pages();
  const std::vector<kwirlax::CodePage>& described = model::DescribedPages();
  const model::PageName& page = pages[size % pages.size()];

  // Under AddressSanitizer, any write past the capacity stops the fuzzer.
  kwirlax::testing::GuardedBuffer buffer(capacity);
  const kwirlax::CommandOutcome outcome = kwirlax::HandleCommand(
      word.c_str(), text.c_str(), version, buffer.data(), capacity, described[size % pages.size()]);

  const std::optional<kwirlax::Effect> effect = EffectOf(word);
  Require(outcome.handled == effect.has_value());
  if (!outcome.handled) {
    Require(outcome.toastMessage == nullptr);
    Require(buffer.Untouched());
    return 0;
  }
  Require((outcome.toastMessage != nullptr) == (version > 2));
  Require(buffer.Mismatch(model::Fitting(Sent(*effect, page, text), capacity)).empty());
  return 0;
}
