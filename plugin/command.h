// The chat commands: which words are ours, what they write, which toast follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host_api/host_interface.h"
#include "transform/code_page.h"

namespace kwirlax {

enum class Effect { MixedCase, Leet, Backwards };

struct CommandWord {
  std::string_view word;
  Effect effect;
};

inline constexpr CommandWord kCommandTable[] = {
    {"/xmixed", Effect::MixedCase},     {"/xkwx", Effect::MixedCase},
    {"/xkwirlax", Effect::MixedCase},   {"/xleet", Effect::Leet},
    {"/xbackwards", Effect::Backwards}, {"/xbw", Effect::Backwards},
};

inline constexpr char kToastTitle[] = "ZaPpLeR plugin";

// The effect of a whole command word, letters matched in either case.
std::optional<Effect> FindCommand(std::string_view word);

// The thank-you toast text of an effect, NUL-terminated.
const char* ThankYouMessage(Effect effect);

// The longest command word: a longer word is none of ours.
inline constexpr std::size_t kLongestCommandWord = [] {
  std::size_t longest = 0;
  for (const CommandWord& command : kCommandTable) {
    if (command.word.size() > longest) longest = command.word.size();
  }
  return longest;
}();

// Writes the start of what the host sends for the text that fits a buffer
// of capacity bytes (at least 1), with its NUL, straight into the buffer:
// the effect's result, where a leet result that begins with "/" gets a
// second one, so that the host does not take it for a command. Reads
// only as much of the NUL-terminated text as that start needs (all of it on
// the backwards words), allocates nothing and cannot fail. The text is in
// the code page given, whose characters the result keeps whole.
void WriteRewrittenText(Effect effect, const char* text, char* result, std::size_t capacity,
                        const CodePage& page) noexcept;

struct CommandOutcome {
  bool handled;
  const char* toastMessage;  // null when no toast is to be requested
};

// The whole decision for one typed command, on the host's NUL-terminated
// word and text. On a word that is not ours nothing is written and no toast
// follows.
CommandOutcome HandleCommand(const char* word, const char* text, std::uint32_t hostVersion,
                             char* result, std::size_t capacity, const CodePage& page) noexcept;

}  // namespace kwirlax
