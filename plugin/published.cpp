#include "plugin/published.h"

#include <cstring>
#include <string_view>

#include "transform/transform.h"

namespace kwirlax {
namespace {

struct PublishedCommand {
  std::string_view name;
  std::string_view description;
  std::string_view parameterHint;
};

constexpr PublishedCommand kPublishedCommands[kPublishedCommandCount] = {
    {"xmixed", "Convert text to MiXeD cAsE", "any text"},
    {"xleet", "Convert text to 1337", "any text"},
    {"xbackwards", "Send text backwards", "any text"},
};

void CopyWithNul(char* slot, std::string_view text) {
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
}

// Appends pieces to a text in a buffer, each cut to the room that is left
// and the text kept NUL-terminated after each.
class TextWriter {
 public:
  TextWriter(char* out, std::size_t capacity) : out_(out), room_(capacity) { out_[0] = '\0'; }

  void Put(std::string_view piece) {
    const std::size_t size = piece.size() < room_ ? piece.size() : room_ - 1;
    std::memcpy(out_, piece.data(), size);
    Advance(size);
  }

  // The result of one of the bounded writers of transform.h.
  void Transformed(std::size_t (*write)(std::string_view, char*, std::size_t, TransformPath),
                   std::string_view text) {
    Advance(write(text, out_, room_, kWidestPath));
  }

 private:
  void Advance(std::size_t size) {
    out_ += size;
    room_ -= size;
    out_[0] = '\0';
  }

  char* out_;
  std::size_t room_;  // bytes from out_ to the end of the buffer, NUL included
};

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
  TextWriter writer(text, kHelpTextSize);
  writer.Put(help::kUsage);
  writer.Put(kSiteDomain);
  writer.Put(help::kConvertedTo);
  writer.Transformed(&WriteMixedCase, kSiteDomain);
  writer.Put(help::kLeetCommand);
  writer.Put(help::kLeetExample);
  writer.Put(help::kConvertedTo);
  writer.Transformed(&WriteLeet, help::kLeetExample);
  writer.Put(help::kBackwardsCommand);
  writer.Put(help::kBackwardsExample);
  writer.Put(help::kConvertedTo);
  writer.Transformed(&WriteBackwards, help::kBackwardsExample);
  writer.Put(help::kAliasesAndNews);
  writer.Put(kSiteUrl);
}

void HelpTitle(char (&title)[kHelpTitleSize]) {
  TextWriter writer(title, kHelpTitleSize);
  writer.Put(help::kTitleStart);
  writer.Put(kSiteDomain);
}

}  // namespace kwirlax
