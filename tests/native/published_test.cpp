#include "plugin/published.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin/settings.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

TEST(HelpText, HasEightLinesWhoseExamplesAreTheCommandsOwnResults) {
  const std::string text = HelpText();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 8u);
  const std::string domain = kSiteDomain;
  EXPECT_EQ(lines[0], "To use this plugin simply type /xmixed, /xleet or /xbackwards <your text>");
  EXPECT_EQ(lines[1],
            "For example: /xmixed " + domain + " will be converted to " + ToMixedCase(domain));
  EXPECT_EQ(lines[2], "/xleet you're a freak will be converted to y0\xFB'r3 4 phr34|<");
  EXPECT_EQ(lines[3], "/xbackwards my text will be converted to txet ym");
  EXPECT_EQ(lines[4], "Aliases: /xmixed can be replaced by /xkwirlax or /xkwx");
  EXPECT_EQ(lines[5], "/xbackwards can be replaced by /xbw");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], std::string("New: next to msn tools now also the latest goodies for your "
                                  "phone @ ") +
                          kSiteUrl);
  EXPECT_EQ(HelpTitle(), "ZaPpLeR plugin by " + domain);
}

TEST(HelpText, DefaultDomainExample) {
  if (std::string(kSiteDomain) != "zappler.example") GTEST_SKIP() << "built with another domain";
  EXPECT_EQ(Lines(HelpText())[1],
            "For example: /xmixed zappler.example will be converted to ZaPpLeR.eXaMpLe");
}

TEST(CopyDisplayName, WritesTheNameAndOneNul) {
  char buffer[16];
  std::memset(buffer, 0xAA, sizeof buffer);
  CopyDisplayName(buffer);
  EXPECT_EQ(std::string(buffer, 9), std::string("ZaPpLeR\0\xAA", 9));
}

TEST(FillCommandInfo, WritesTheThreeEntriesAndNothingElse) {
  constexpr std::size_t kHostSize = sizeof(CommandInfoRecord) + 47 * 256;  // a host with 50 hints
  std::vector<unsigned char> host(kHostSize, 0xAA);
  auto* record = reinterpret_cast<CommandInfoRecord*>(host.data());
  FillCommandInfo(*record);

  std::vector<unsigned char> expected(kHostSize, 0xAA);
  const auto put = [&](std::size_t offset, const std::string& text) {
    std::memcpy(&expected[offset], text.c_str(), text.size() + 1);
  };
  expected[0] = 3;
  expected[1] = expected[2] = expected[3] = 0;
  put(4, "Convert text to MiXeD cAsE");
  put(132, "Convert text to 1337");
  put(260, "Send text backwards");
  put(6404, "xmixed");
  put(6532, "xleet");
  put(6660, "xbackwards");
  put(12804, "any text");
  put(13060, "any text");
  put(13316, "any text");
  EXPECT_EQ(host, expected);

  FillCommandInfo(*record);  // a second call writes the same bytes again
  EXPECT_EQ(host, expected);
}

}  // namespace
}  // namespace kwirlax
