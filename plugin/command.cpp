#include "plugin/command.h"

#include "plugin/settings.h"
#include "transform/ascii.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

constexpr char kMixedCaseThanks[] =
    "Thx for using MiXeD-cAsE talk, to get the best out of msn messenger visit " KWIRLAX_SITE_URL;
constexpr char kLeetThanks[] =
    "Thx for using 1337 talk, to get the best out of msn messenger visit " KWIRLAX_SITE_URL;
constexpr char kBackwardsThanks[] =
    "Thx for using backwards talk, to get the best out of msn messenger visit " KWIRLAX_SITE_URL;

// Each arrives whole in the 255 bytes of a toast message, or the build stops
// here: KWIRLAX_SITE_URL is too long.
static_assert(sizeof kMixedCaseThanks <= kToastTextUnits, "the mixed-case thanks outgrow a toast");
static_assert(sizeof kLeetThanks <= kToastTextUnits, "the leet thanks outgrow a toast");
static_assert(sizeof kBackwardsThanks <= kToastTextUnits, "the backwards thanks outgrow a toast");

}  // namespace

std::optional<Effect> FindCommand(std::string_view word) {
  for (const CommandWord& command : kCommandTable) {
    if (EqualsIgnoreAsciiCase(word, command.word)) return command.effect;
  }
  return std::nullopt;
}

const char* ThankYouMessage(Effect effect) {
  switch (effect) {
    case Effect::MixedCase:
      return kMixedCaseThanks;
    case Effect::Leet:
      return kLeetThanks;
    case Effect::Backwards:
      return kBackwardsThanks;
  }
  return kMixedCaseThanks;
}

void WriteRewrittenText(Effect effect, const char* text, char* result, std::size_t capacity,
                        const CodePage& page) noexcept {
  switch (effect) {
    case Effect::MixedCase:
      // Each byte gives one: no more of the text than the room is read, in
      // the same pass that finds its end.
      WriteMixedCaseOfTerminated(page, text, result, capacity);
      return;
    case Effect::Leet:
      // Each byte gives at least one, so the same bound holds; "/", m and M
      // are characters of their own in every code page.
      // A buffer of one byte takes the NUL alone.
      if (capacity > 1 && LeetBeginsWithSlash(std::string_view(text, text[0] != '\0' ? 1 : 0))) {
        result[0] = '/';
        WriteLeetOfTerminated(page, text, result + 1, capacity - 1);
      } else {
        WriteLeetOfTerminated(page, text, result, capacity);
      }
      return;
    case Effect::Backwards:
      // The result starts with the text's last byte: its end must be found.
      WriteBackwardsOfTerminated(page, text, result, capacity);
      return;
  }
}

CommandOutcome HandleCommand(const char* word, const char* text, std::uint32_t hostVersion,
                             char* result, std::size_t capacity, const CodePage& page) noexcept {
  const std::optional<Effect> effect =
      FindCommand(std::string_view(word, TextLength(word, kLongestCommandWord + 1)));
  if (!effect) return {false, nullptr};
  WriteRewrittenText(*effect, text, result, capacity, page);
  return {true, HostShowsToasts(hostVersion) ? ThankYouMessage(*effect) : nullptr};
}

}  // namespace kwirlax
