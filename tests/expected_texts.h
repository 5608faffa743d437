// The literal texts that the plug-in publishes, shows and sends, as both
// test suites expect them: written out here, not taken from the plug-in.
// The site settings come from the build, as they do in the plug-in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/settings.h"

namespace kwirlax::expected {

inline constexpr char kDisplayName[] = "ZaPpLeR";
inline constexpr char kToastTitle[] = "ZaPpLeR plugin";

inline constexpr char kMixedCaseThanks[] =
    "Thx for using MiXeD-cAsE talk, to get the best out of msn messenger visit " KWIRLAX_SITE_URL;
inline constexpr char kLeetThanks[] =
    "Thx for using 1337 talk, to get the best out of msn messenger visit " KWIRLAX_SITE_URL;
inline constexpr char kBackwardsThanks[] =
    "Thx for using backwards talk, to get the best out of msn messenger visit " KWIRLAX_SITE_URL;

inline constexpr char kHelpTitle[] = "ZaPpLeR plugin by " KWIRLAX_SITE_DOMAIN;

// The help box's second line holds the domain in mixed case, written out
// here for the default domain only; HelpTextFitsThisBuild says whether the
// build uses it.
inline constexpr char kDefaultSiteDomain[] = "zappler.example";
inline constexpr char kHelpSiteLine[] =
    "New: next to msn tools now also the latest goodies for your phone @ " KWIRLAX_SITE_URL;
inline constexpr const char* kHelpLines[] = {
    "To use this plugin simply type /xmixed, /xleet or /xbackwards <your text>",
    "For example: /xmixed zappler.example will be converted to ZaPpLeR.eXaMpLe",
    "/xleet you're a freak will be converted to y0\xFB'r3 4 phr34|<",
    "/xbackwards my text will be converted to txet ym",
    "Aliases: /xmixed can be replaced by /xkwirlax or /xkwx",
    "/xbackwards can be replaced by /xbw",
    "",
    kHelpSiteLine,
};
// The lines joined by single line feeds, as the box shows them.
inline std::string HelpText() {
  std::string text = kHelpLines[0];
  for (std::size_t i = 1; i < std::size(kHelpLines); ++i) text += std::string("\n") + kHelpLines[i];
  return text;
}
// The second line for any domain, given the domain in mixed case.
inline std::string HelpExampleLine(std::string_view domain, std::string_view mixedDomain) {
  return "For example: /xmixed " + std::string(domain) + " will be converted to " +
         std::string(mixedDomain);
}
constexpr bool HelpTextFitsThisBuild() {
  return std::string_view(KWIRLAX_SITE_DOMAIN) == std::string_view(kDefaultSiteDomain);
}

// The three published entries, in slot order, with their slot offsets in
// the host's command record.
struct PublishedEntry {
  const char* name;
  const char* description;
  const char* parameterHint;
  std::size_t descriptionOffset, nameOffset, hintOffset;
};
inline constexpr PublishedEntry kPublishedEntries[3] = {
    {"xmixed", "Convert text to MiXeD cAsE", "any text", 4, 6404, 12804},
    {"xleet", "Convert text to 1337", "any text", 132, 6532, 13060},
    {"xbackwards", "Send text backwards", "any text", 260, 6660, 13316},
};

// A host's command record of size bytes, all fill before the call, as
// PublishInfo leaves it: the count in the first four bytes, little-endian,
// each entry's texts with their NULs, and no other byte touched.
inline std::vector<unsigned char> PublishedRecord(std::size_t size, unsigned char fill) {
  std::vector<unsigned char> record(size, fill);
  const std::size_t count = std::size(kPublishedEntries);
  for (std::size_t i = 0; i < 4; ++i) record[i] = static_cast<unsigned char>(count >> (8 * i));
  const auto put = [&](std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), record.begin() + offset);
    record[offset + text.size()] = '\0';
  };
  for (const PublishedEntry& entry : kPublishedEntries) {
    put(entry.descriptionOffset, entry.description);
    put(entry.nameOffset, entry.name);
    put(entry.hintOffset, entry.parameterHint);
  }
  return record;
}

}  // namespace kwirlax::expected
