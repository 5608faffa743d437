// What the plug-in tells the host about itself: its name, its commands and
// the help box.
#pragma once

#include <cstddef>
#include <string_view>

#include "host_api/host_interface.h"
#include "plugin/settings.h"
#include "transform/code_page.h"
#include "transform/leet_table.h"

namespace kwirlax {

inline constexpr char kDisplayName[] = "ZaPpLeR";

// Writes the name with its NUL and nothing more.
void CopyDisplayName(char* nameBuffer);

// Writes the count and the three entries, each text with one NUL; every other
// byte of the record keeps what the host put there.
void FillCommandInfo(CommandInfoRecord& record);

// The help box's texts, as the pieces that they join: fixed texts, and the
// examples, which are computed when the box is shown by the very writers
// that the commands use.
namespace help {

enum class PieceKind { Text, MixedCaseOf, LeetOf, BackwardsOf };

struct Piece {
  PieceKind kind;
  std::string_view text;  // the fixed text, or the one that the example rewrites
};

inline constexpr char kLeetExample[] = "you're a freak";
inline constexpr char kBackwardsExample[] = "my text";
inline constexpr char kConvertedTo[] = " will be converted to ";

inline constexpr Piece kTextPieces[] = {
    {PieceKind::Text,
     "To use this plugin simply type /xmixed, /xleet or /xbackwards <your text>\n"
     "For example: /xmixed "},
    {PieceKind::Text, kSiteDomain},
    {PieceKind::Text, kConvertedTo},
    {PieceKind::MixedCaseOf, kSiteDomain},
    {PieceKind::Text, "\n/xleet "},
    {PieceKind::Text, kLeetExample},
    {PieceKind::Text, kConvertedTo},
    {PieceKind::LeetOf, kLeetExample},
    {PieceKind::Text, "\n/xbackwards "},
    {PieceKind::Text, kBackwardsExample},
    {PieceKind::Text, kConvertedTo},
    {PieceKind::BackwardsOf, kBackwardsExample},
    {PieceKind::Text,
     "\nAliases: /xmixed can be replaced by /xkwirlax or /xkwx\n"
     "/xbackwards can be replaced by /xbw\n"
     "\n"
     "New: next to msn tools now also the latest goodies for your phone @ "},
    {PieceKind::Text, kSiteUrl},
};

inline constexpr Piece kTitlePieces[] = {
    {PieceKind::Text, "ZaPpLeR plugin by "},
    {PieceKind::Text, kSiteDomain},
};

// The bytes of a piece: mixed case and backwards keep a text's size, and
// leet's is counted with the table that the kernels use.
constexpr std::size_t PieceSize(const Piece& piece) {
  return piece.kind == PieceKind::LeetOf ? leet::SizeFrom(piece.text) : piece.text.size();
}

template <std::size_t N>
constexpr std::size_t SizeWithNul(const Piece (&pieces)[N]) {
  std::size_t size = 1;
  for (const Piece& piece : pieces) size += PieceSize(piece);
  return size;
}

}  // namespace help

inline constexpr std::size_t kHelpTextSize = help::SizeWithNul(help::kTextPieces);
// Room for the help text in every code page: UTF-8's "û" is two bytes.
inline constexpr std::size_t kHelpTextCapacity =
    kHelpTextSize + leet::LargestSizeFrom(help::kLeetExample) - leet::SizeFrom(help::kLeetExample);
inline constexpr std::size_t kHelpTitleSize = help::SizeWithNul(help::kTitlePieces);

// Configure keeps both in its stack frame, which must not pass a page: the
// DLL has no stack probe for larger frames.
static_assert(kHelpTextCapacity + kHelpTitleSize + sizeof(CodePage) < 4096,
              "the help box's texts must fit one page of stack with Configure's frame");

// Each writes its whole text and the NUL, filling the buffer exactly.
void HelpText(char (&text)[kHelpTextSize]);
// The help text in a code page: the leet example's u as leet writes it there.
// Returns the bytes before the NUL.
std::size_t HelpText(const CodePage& page, char (&text)[kHelpTextCapacity]);
void HelpTitle(char (&title)[kHelpTitleSize]);

}  // namespace kwirlax
