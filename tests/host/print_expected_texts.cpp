// Prints the expected texts for the stand-in host's transcript, one
// "name<TAB>text" line each, in UTF-8 as the host prints them; the transcript
// names them in braces, so that its texts come from the one header.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/expected_texts.h"

namespace {

// The platform's own conversion, not the host's table that the transcript
// checks.
std::string Utf8FromWindows1252(const std::string& bytes) {
  if (bytes.empty()) return bytes;
  const int size = static_cast<int>(bytes.size());
  std::wstring wide(MultiByteToWideChar(1252, 0, bytes.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(1252, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
  const int wideSize = static_cast<int>(wide.size());
  std::string utf8(
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

void Put(const std::string& name, const std::string& text) {
  const std::string line = name + "\t" + Utf8FromWindows1252(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main() {
  namespace expected = kwirlax::expected;
  _setmode(_fileno(stdout), _O_BINARY);  // line feeds as they are
  Put("site-url", KWIRLAX_SITE_URL);
  Put("display-name", expected::kDisplayName);
  Put("toast-title", expected::kToastTitle);
  Put("mixed-case-thanks", expected::kMixedCaseThanks);
  Put("leet-thanks", expected::kLeetThanks);
  Put("backwards-thanks", expected::kBackwardsThanks);
  Put("help-title", expected::kHelpTitle);
  for (std::size_t i = 0; i < std::size(expected::kHelpLines); ++i) {
    Put("help-line-" + std::to_string(i + 1), expected::kHelpLines[i]);
  }
  for (std::size_t i = 0; i < std::size(expected::kPublishedEntries); ++i) {
    const expected::PublishedEntry& entry = expected::kPublishedEntries[i];
    const std::string prefix = "command-" + std::to_string(i + 1) + "-";
    Put(prefix + "name", entry.name);
    Put(prefix + "hint", entry.parameterHint);
    Put(prefix + "description", entry.description);
  }
  return 0;
}
