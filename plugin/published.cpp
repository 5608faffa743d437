/*
 * Fills the host's name buffer and command record from constant tables, and joins the help box's
 * texts from pieces. Both HelpText overloads and HelpTitle go through WritePieces, which copies
 * fixed text and runs the examples through the transform writers for the given code page.
 */
#include "plugin/published.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "transform/transform.h"

namespace kwirlax {
namespace {

struct PublishedCommand {
  std::string_view name;
  std::string_view description;
  std::string_view parameterHint;
};

// An entry's position here is its index in all three arrays of the host's record. The names carry
// no slash, and the aliases that FindCommand also accepts are not listed.
constexpr PublishedCommand kPublishedCommands[] = {
    {"xmixed", "Convert text to MiXeD cAsE", "any text"},
    {"xleet", "Convert text to 1337", "any text"},
    {"xbackwards", "Send text backwards", "any text"},
};
static_assert(std::size(kPublishedCommands) == kPublishedCommandCount,
              "kPublishedCommandCount (host_api/host_interface.h) counts this table");

// Checks no bound: the slot must hold the text and one byte more, as "xmixed" takes 7 of a slot's
// 128 bytes.
void CopyWithNul(char* slot, std::string_view text) {
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
}

// Writes the pieces one after another and a NUL, each cut to the room that
// is left.
template <std::size_t N>
std::size_t WritePieces(const help::Piece (&pieces)[N], const CodePage& page, char* out,
                        std::size_t capacity) {
  const char* const start = out;
  for (const help::Piece& piece : pieces) {
    std::size_t written = 0;
    switch (piece.kind) {
      case help::PieceKind::Text:
        // One byte always stays free for the NUL: with 10 bytes left, a piece of 9 fits whole and
        // a piece of 10 is cut to 9. Capacity must therefore start at 1 or more, or capacity - 1
        // would wrap around.
        written = piece.text.size() < capacity ? piece.text.size() : capacity - 1;
        std::memcpy(out, piece.text.data(), written);
        break;
      case help::PieceKind::MixedCaseOf:
        written = WriteMixedCase(page, piece.text, out, capacity);
        break;
      case help::PieceKind::LeetOf:
        written = WriteLeet(page, piece.text, out, capacity);
        break;
      case help::PieceKind::BackwardsOf:
        written = WriteBackwards(page, piece.text, out, capacity);
        break;
    }
    out += written;
    capacity -= written;
  }
  // The pieces are copied without a NUL of their own, so this one ends the text.
  out[0] = '\0';
  return static_cast<std::size_t>(out - start);
}

}  // namespace

void CopyDisplayName(char* nameBuffer) { CopyWithNul(nameBuffer, kDisplayName); }

void FillCommandInfo(CommandInfoRecord& record) {
  record.CommandCount = kPublishedCommandCount;
  for (std::size_t i = 0; i < kPublishedCommandCount; ++i) {
    CopyWithNul(record.CommandDescription[i], kPublishedCommands[i].description);
    CopyWithNul(record.CommandName[i], kPublishedCommands[i].name);
    CopyWithNul(record.ParameterHint[i], kPublishedCommands[i].parameterHint);
  }
}

void HelpText(char (&text)[kHelpTextSize]) {
  WritePieces(help::kTextPieces, kWindows1252, text, kHelpTextSize);
}

// The buffer has room for the longest form of the leet example, so the text may end before it is
// full; the returned length tells where.
std::size_t HelpText(const CodePage& page, char (&text)[kHelpTextCapacity]) {
  return WritePieces(help::kTextPieces, page, text, kHelpTextCapacity);
}

// The title has only fixed pieces, so the code page passed here does not affect it.
void HelpTitle(char (&title)[kHelpTitleSize]) {
  WritePieces(help::kTitlePieces, kWindows1252, title, kHelpTitleSize);
}

}  // namespace kwirlax
