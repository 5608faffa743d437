#include "plugin/command.h"

#include <cstring>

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

}  // namespace

std::optional<Effect> FindCommand(std::string_view word) {
  for (const CommandWord& command : kCommandTable) {
    if (EqualsIgnoreAsciiCase(word, command.word)) return command.effect;
  }
  return std::nullopt;
}

std::string RewriteText(Effect effect, std::string_view text) {
  switch (effect) {
    case Effect::MixedCase:
      return ToMixedCase(text);
    case Effect::Leet: {
      std::string leet = ToLeet(text);
      if (!leet.empty() && leet.front() == '/') leet.insert(leet.begin(), '/');
      return leet;
    }
    case Effect::Backwards:
      return ToBackwards(text);
  }
  return std::string(text);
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

void WriteTerminated(std::string_view text, char* buffer, std::size_t capacity) {
  const std::size_t kept = text.size() < capacity ? text.size() : capacity - 1;
  std::memcpy(buffer, text.data(), kept);
  buffer[kept] = '\0';
}

CommandOutcome HandleCommand(std::string_view word, std::string_view text,
                             std::uint32_t hostVersion, char* result,
                             std::size_t capacity) noexcept {
  const std::optional<Effect> effect = FindCommand(word);
  if (!effect) return {false, nullptr};
  try {
    WriteTerminated(RewriteText(*effect, text), result, capacity);
  } catch (...) {
    // Only allocation can fail; the host then handles the command itself.
    return {false, nullptr};
  }
  return {true, HostShowsToasts(hostVersion) ? ThankYouMessage(*effect) : nullptr};
}

}  // namespace kwirlax
