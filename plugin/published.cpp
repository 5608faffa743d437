#include "plugin/published.h"

#include <cstring>
#include <string_view>

#include "plugin/settings.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

struct PublishedCommand {
  const char* name;
  const char* description;
  const char* parameterHint;
};

constexpr PublishedCommand kPublishedCommands[kPublishedCommandCount] = {
    {"xmixed", "Convert text to MiXeD cAsE", "any text"},
    {"xleet", "Convert text to 1337", "any text"},
    {"xbackwards", "Send text backwards", "any text"},
};

void CopyWithNul(char* slot, const char* text) { std::memcpy(slot, text, std::strlen(text) + 1); }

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

std::string HelpText() {
  constexpr std::string_view kLeetExample = "you're a freak";
  constexpr std::string_view kBackwardsExample = "my text";
  std::string text = "To use this plugin simply type /xmixed, /xleet or /xbackwards <your text>\n";
  text += "For example: /xmixed ";
  text += kSiteDomain;
  text += " will be converted to ";
  text += ToMixedCase(kSiteDomain);
  text += "\n/xleet ";
  text += kLeetExample;
  text += " will be converted to ";
  text += ToLeet(kLeetExample);
  text += "\n/xbackwards ";
  text += kBackwardsExample;
  text += " will be converted to ";
  text += ToBackwards(kBackwardsExample);
  text +=
      "\nAliases: /xmixed can be replaced by /xkwirlax or /xkwx\n"
      "/xbackwards can be replaced by /xbw\n"
      "\n"
      "New: next to msn tools now also the latest goodies for your phone @ ";
  text += kSiteUrl;
  return text;
}

std::string HelpTitle() { return std::string("ZaPpLeR plugin by ") + kSiteDomain; }

}  // namespace kwirlax
