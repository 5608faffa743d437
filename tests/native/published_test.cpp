/*
 * Runs each function that fills a caller's buffer with help, title, name or command data, and
 * compares the resulting bytes with the expected ones. Buffers are first filled with 0xAA, so a
 * byte left unwritten, or one written where none belongs, shows up in the comparison. The help
 * text is also split into lines, so that a mismatch names its line.
 */
#include "plugin/published.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin/settings.h"
#include "tests/expected_texts.h"
#include "tests/reference_transforms.h"

namespace kwirlax {
namespace {

// Starts with one empty line, so "a\nb" gives two lines and "a\nb\n" three, the last one empty.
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

// The whole buffer, which the text and its NUL fill exactly.
std::string WrittenHelpText() {
  char buffer[kHelpTextSize];
  std::memset(buffer, 0xAA, sizeof buffer);
  HelpText(buffer);
  return std::string(buffer, sizeof buffer);
}

TEST(HelpText, HasEightLinesWhoseExamplesAreTheCommandsOwnResults) {
  const std::string buffer = WrittenHelpText();
  // find returns the first NUL, so a text that ends early fails here as well as one with no NUL.
  ASSERT_EQ(buffer.find('\0'), buffer.size() - 1) << "the text does not fill its buffer";
  const std::string text = buffer.substr(0, buffer.size() - 1);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), std::size(expected::kHelpLines));
  const std::string domain = kSiteDomain;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 1) continue;  // the example holds the domain, whatever the build's
    EXPECT_EQ(lines[i], expected::kHelpLines[i]) << "line " << i + 1;
  }
  EXPECT_EQ(lines[1], expected::HelpExampleLine(domain, reference::MixedCase(domain)));
}

TEST(HelpText, DefaultDomainExample) {
  if (!expected::HelpTextFitsThisBuild()) GTEST_SKIP() << "built with another domain";
  EXPECT_EQ(WrittenHelpText(), expected::HelpText() + '\0');
}

TEST(HelpTitle, FillsItsBufferWithTheTitleAndItsNul) {
  char buffer[kHelpTitleSize];
  std::memset(buffer, 0xAA, sizeof buffer);
  HelpTitle(buffer);
  EXPECT_EQ(std::string(buffer, sizeof buffer),
            std::string(expected::kHelpTitle, sizeof expected::kHelpTitle));
}

TEST(CopyDisplayName, WritesTheNameAndOneNul) {
  char buffer[16];
  std::memset(buffer, 0xAA, sizeof buffer);
  CopyDisplayName(buffer);
  const std::size_t size = std::strlen(expected::kDisplayName);
  // Compares one byte past the NUL, which must still be 0xAA; the explicit length 2 keeps the
  // literal's leading NUL from ending the string.
  EXPECT_EQ(std::string(buffer, size + 2),
            std::string(expected::kDisplayName) + std::string("\0\xAA", 2));
}

TEST(FillCommandInfo, WritesTheThreeEntriesAndNothingElse) {
  constexpr std::size_t kHostSize = sizeof(HostCommandInfoRecord);
  // Sized by the host's record, so the comparison also covers bytes that the call must leave at
  // 0xAA.
  std::vector<unsigned char> host(kHostSize, 0xAA);
  auto* record = reinterpret_cast<CommandInfoRecord*>(host.data());
  FillCommandInfo(*record);

  const std::vector<unsigned char> wanted = expected::PublishedRecord(kHostSize, 0xAA);
  EXPECT_EQ(host, wanted);

  FillCommandInfo(*record);  // a second call writes the same bytes again
  EXPECT_EQ(host, wanted);
}

}  // namespace
}  // namespace kwirlax
