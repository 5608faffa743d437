// What the plug-in tells the host about itself: its name, its commands and
// the help box.
#pragma once

#include <cstddef>
#include <string_view>

#include "host_api/host_interface.h"
#include "plugin/settings.h"
#include "transform/leet_table.h"

namespace kwirlax {

inline constexpr char kDisplayName[] = "ZaPpLeR";

// Writes the name with its NUL and nothing more.
void CopyDisplayName(char* nameBuffer);

// Writes the count and the three entries, each text with one NUL; every other
// byte of the record keeps what the host put there.
void FillCommandInfo(CommandInfoRecord& record);

// The help box's texts, in the pieces that the box joins. The examples are
// computed when the box is shown, by the very writers that the commands use.
namespace help {

inline constexpr std::string_view kTitleStart = "ZaPpLeR plugin by ";

inline constexpr std::string_view kLeetExample = "you're a freak";
inline constexpr std::string_view kBackwardsExample = "my text";

inline constexpr std::string_view kUsage =
    "To use this plugin simply type /xmixed, /xleet or /xbackwards <your text>\n"
    "For example: /xmixed ";
inline constexpr std::string_view kConvertedTo = " will be converted to ";
inline constexpr std::string_view kLeetCommand = "\n/xleet ";
inline constexpr std::string_view kBackwardsCommand = "\n/xbackwards ";
inline constexpr std::string_view kAliasesAndNews =
    "\nAliases: /xmixed can be replaced by /xkwirlax or /xkwx\n"
    "/xbackwards can be replaced by /xbw\n"
    "\n"
    "New: next to msn tools now also the latest goodies for your phone @ ";

// The size of a text's leet result, from the table that the kernels use.
constexpr std::size_t LeetSizeOf(std::string_view text) {
  std::size_t size = 0;
  bool afterSpace = true;
  for (const char c : text) {
    size += leet::kTable.entries[afterSpace ? 1 : 0][static_cast<unsigned char>(c)].length;
    afterSpace = c == ' ';
  }
  return size;
}

}  // namespace help

// Bytes of each text with its NUL. Mixed case and backwards keep a text's size.
inline constexpr std::size_t kHelpTitleSize =
    help::kTitleStart.size() + std::string_view(kSiteDomain).size() + 1;
inline constexpr std::size_t kHelpTextSize =
    help::kUsage.size() + 2 * std::string_view(kSiteDomain).size() + help::kConvertedTo.size() +
    help::kLeetCommand.size() + help::kLeetExample.size() + help::kConvertedTo.size() +
    help::LeetSizeOf(help::kLeetExample) + help::kBackwardsCommand.size() +
    2 * help::kBackwardsExample.size() + help::kConvertedTo.size() + help::kAliasesAndNews.size() +
    std::string_view(kSiteUrl).size() + 1;

// Configure keeps both in its stack frame, which must not pass a page: the
// DLL has no stack probe for larger frames.
static_assert(kHelpTextSize + kHelpTitleSize < 4096,
              "the help box's texts must fit one page of stack with Configure's frame");

// Each writes its whole text and the NUL, filling the buffer exactly.
void HelpText(char (&text)[kHelpTextSize]);
void HelpTitle(char (&title)[kHelpTitleSize]);

}  // namespace kwirlax
