// Properties of the three transforms on any text, checked against plain
// models of our own rather than against the code under test; then every
// kernel path, at several buffer sizes, against the start of the checked
// whole result (a path that this processor lacks gives its fall-back's);
// then the same text in a code page that the input picks, against the model
// over that code page's characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/code_page_model.h"
#include "tests/guarded_buffer.h"
#include "tests/reference_transforms.h"
#include "tests/whole_results.h"
#include "transform/block_contract.h"
#include "transform/transform.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckMixedCase(const std::string& text) {
  const std::string mixed = kwirlax::ToMixedCase(text);
  Require(mixed == kwirlax::reference::MixedCase(text));
  Require(kwirlax::ToMixedCase(mixed) == mixed);
}

void CheckBackwards(const std::string& text) {
  const std::string backwards = kwirlax::ToBackwards(text);
  Require(backwards == kwirlax::reference::Backwards(text));
  Require(kwirlax::ToBackwards(backwards) == text);
}

void CheckLeet(const std::string& text) {
  const std::string leet = kwirlax::ToLeet(text);
  Require(leet.size() >= text.size() && leet.size() <= 4 * text.size());
  Require(leet.find('\0') == std::string::npos);
  Require(leet == kwirlax::reference::Leet(text));
}

using Writer = std::size_t (*)(std::string_view, char*, std::size_t, kwirlax::TransformPath);

// The one-pass mixed case on the same text, which a std::string terminates.
std::size_t WriteMixedCaseOfText(std::string_view text, char* out, std::size_t capacity,
                                 kwirlax::TransformPath path) {
  return kwirlax::WriteMixedCaseOfTerminated(text.data(), out, capacity, path);
}

// What a path writes into capacity bytes: the start of whole and a NUL, and
// no other byte, however far past the NUL.
void CheckCut(Writer write, kwirlax::TransformPath path, const std::string& text,
              const std::string& whole, std::size_t capacity) {
  kwirlax::testing::GuardedBuffer buffer(capacity);
  const std::size_t written = write(text, buffer.data(), capacity, path);
  const std::size_t kept = std::min(whole.size(), capacity - 1);
  Require(written == kept);
  Require(buffer.Mismatch(std::string_view(whole).substr(0, kept)).empty());
}

void CheckEveryPath(const std::string& text) {
  const std::string mixed = kwirlax::ToMixedCase(text);
  const std::string leet = kwirlax::ToLeet(text);
  const std::string backwards = kwirlax::ToBackwards(text);
  // Cuts at the edges: nothing, one byte, inside and just past a block of
  // each width and its room (and two leet entries more), half the text, room
  // for all and more, and the host's result capacity.
  std::vector<std::size_t> capacities = {1,
                                         2,
                                         text.size() / 2 + 1,
                                         text.size(),
                                         text.size() + 1,
                                         leet.size(),
                                         leet.size() + 1,
                                         leet.size() + 2,
                                         leet.size() + 50,
                                         4096};
  for (std::size_t width = kwirlax::detail::kNarrowestBlock; width <= kwirlax::detail::kWidestBlock;
       width *= 2) {
    const std::size_t room = width * kwirlax::leet::kLongestReplacement;
    for (const std::size_t c :
         {width, width + 1, room + 1, room + 2 * kwirlax::leet::kEntryWidth + 1}) {
      capacities.push_back(c);
    }
  }
  for (const kwirlax::TransformPath path : kwirlax::kTransformPaths) {
    Require(kwirlax::LeetSize(text, path) == leet.size());
    Require(kwirlax::TextLength(text.c_str(), SIZE_MAX, path) == text.size());
    for (const std::size_t capacity : capacities) {
      if (capacity == 0) continue;
      CheckCut(&kwirlax::WriteMixedCase, path, text, mixed, capacity);
      CheckCut(&WriteMixedCaseOfText, path, text, mixed, capacity);
      CheckCut(&kwirlax::WriteLeet, path, text, leet, capacity);
      CheckCut(&kwirlax::WriteBackwards, path, text, backwards, capacity);
      Require(kwirlax::TextLength(text.c_str(), capacity, path) == std::min(text.size(), capacity));
    }
  }
}

using CodePageWriter = std::size_t (*)(const kwirlax::CodePage&, std::string_view, char*,
                                       std::size_t, kwirlax::TransformPath);

std::size_t WriteMixedCaseOfTextIn(const kwirlax::CodePage& page, std::string_view text, char* out,
                                   std::size_t capacity, kwirlax::TransformPath path) {
  return kwirlax::WriteMixedCaseOfTerminated(page, text.data(), out, capacity, path);
}
std::size_t WriteBackwardsOfTextIn(const kwirlax::CodePage& page, std::string_view text, char* out,
                                   std::size_t capacity, kwirlax::TransformPath path) {
  return kwirlax::WriteBackwardsOfTerminated(page, text.data(), out, capacity, path);
}
std::size_t WriteLeetOfTextIn(const kwirlax::CodePage& page, std::string_view text, char* out,
                              std::size_t capacity, kwirlax::TransformPath path) {
  return kwirlax::WriteLeetOfTerminated(page, text.data(), out, capacity, path);
}

// Each writer on each path in the code page: the longest run of the model's
// whole characters that fits, a NUL, and no other byte written.
void CheckCodePage(const std::string& text, std::size_t choice) {
  namespace model = kwirlax::model;
  const std::vector<model::PageName>& pages = model::Pages();
  const std::vector<kwirlax::CodePage>& described = model::DescribedPages();
  const model::PageName& name = pages[choice % pages.size()];
  const kwirlax::CodePage& page = described[choice % pages.size()];
  const std::vector<model::Character> characters = model::Segment(name, text);
  const struct {
    CodePageWriter write;
    std::vector<model::Character> expected;
  } effects[] = {
      {&kwirlax::WriteMixedCase, model::ModelMixedCase(characters)},
      {&WriteMixedCaseOfTextIn, model::ModelMixedCase(characters)},
      {&kwirlax::WriteLeet, model::ModelLeet(name, characters)},
      {&WriteLeetOfTextIn, model::ModelLeet(name, characters)},
      {&kwirlax::WriteBackwards, model::ModelBackwards(characters)},
      {&WriteBackwardsOfTextIn, model::ModelBackwards(characters)},
  };
  kwirlax::testing::GuardedBuffer buffer;
  for (const auto& effect : effects) {
    const std::size_t whole = model::Join(effect.expected).size();
    // Nothing, one byte, one past a block of each width and past two of the
    // widest, half the text, the whole and one more, the host's capacity.
    std::vector<std::size_t> capacities = {
        1, 2, 2 * kwirlax::detail::kWidestBlock + 1, text.size() / 2 + 1, whole, whole + 1, 4096};
    for (std::size_t width = kwirlax::detail::kNarrowestBlock;
         width <= kwirlax::detail::kWidestBlock; width *= 2) {
      capacities.push_back(width + 1);
    }
    for (const std::size_t capacity : capacities) {
      if (capacity == 0) continue;
      const std::string kept = model::Fitting(effect.expected, capacity);
      for (const kwirlax::TransformPath path : kwirlax::kTransformPaths) {
        buffer.Reset(capacity);
        Require(effect.write(page, text, buffer.data(), capacity, path) == kept.size());
        Require(buffer.Mismatch(kept).empty());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A text ends at its first NUL, as the host's texts do.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  CheckMixedCase(text);
  CheckBackwards(text);
  CheckLeet(text);
  CheckEveryPath(text);
  CheckCodePage(text, size);
  return 0;
}
