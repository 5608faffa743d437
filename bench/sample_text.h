// The text the benchmarks work on: chat-like, with letters of every kind,
// spaces and punctuation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "transform/code_page.h"

namespace kwirlax::bench {

inline std::string SampleText(std::size_t size) {
  static const std::string kSample =
      "The quick brown fox jumps over the lazy dog; you're a freak, fluff off! "
      "Meet me at 7 - WAX on, wax off... ";
  std::string text;
  while (text.size() < size) text += kSample;
  text.resize(size);
  return text;
}

// The same sizes of Japanese in Shift JIS (code page 932) and of Chinese in
// GBK (936), every character two bytes, among them pairs whose second byte is
// an ASCII letter (テ is 83 65); cut after a whole pair.
inline std::string DoubleByteText(std::size_t size, bool chinese) {
  static const std::string kJapanese =
      "\x8D\xA1\x93\xFA\x82\xCD\x82\xC6\x82\xC4\x82\xE0\x97\xC7\x82\xA2\x93\x56\x8B\x43"
      "\x82\xC5\x82\xB7\x82\xCB\x81\x42\x88\xEA\x8F\x8F\x82\xC9\x8C\xF6\x89\x80\x82\xD6"
      "\x8E\x55\x95\xE0\x82\xC9\x8D\x73\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xA9\x81\x48"
      "\x83\x65\x83\x58\x83\x67\x82\xC5\x82\xB7\x81\x42";
  static const std::string kChinese =
      "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7\xD2\xBB"
      "\xC6\xF0\xC8\xA5\xB9\xAB\xD4\xB0\xC9\xA2\xB2\xBD\xB0\xC9\xA1\xA3\xD5\xE2\xCA\xC7"
      "\xD2\xBB\xB8\xF6\xB2\xE2\xCA\xD4\xA1\xA3";
  const std::string& sample = chinese ? kChinese : kJapanese;
  std::string text;
  while (text.size() < size) text += sample;
  text.resize(size & ~std::size_t{1});
  return text;
}

// The same sizes of UTF-8 chat rich in emoji (skin tones, flags, a ZWJ
// family, a heart with its variation selector) and of Hindi (vowel signs
// that are marks of their own and spacing marks, viramas), cut after a
// whole cluster.
inline std::string Utf8Text(std::size_t size, bool hindi) {
  static const std::string kEmoji =
      "ok \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD see you in \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5 "
      "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7! "
      "\xF0\x9F\x98\x82\xF0\x9F\x98\x82 love the "
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 pic "
      "\xE2\x9D\xA4\xEF\xB8\x8F\xF0\x9F\x8E\x89 ";
  // नमस्ते, आप कैसे हैं? मैं ठीक हूँ। हिंदी
  static const std::string kHindi =
      "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87, "
      "\xE0\xA4\x86\xE0\xA4\xAA \xE0\xA4\x95\xE0\xA5\x88\xE0\xA4\xB8\xE0\xA5\x87 "
      "\xE0\xA4\xB9\xE0\xA5\x88\xE0\xA4\x82? "
      "\xE0\xA4\xAE\xE0\xA5\x88\xE0\xA4\x82 \xE0\xA4\xA0\xE0\xA5\x80\xE0\xA4\x95 "
      "\xE0\xA4\xB9\xE0\xA5\x82\xE0\xA4\x81\xE0\xA5\xA4 "
      "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 ";
  const std::string& sample = hindi ? kHindi : kEmoji;
  std::string text;
  while (text.size() + sample.size() <= size) text += sample;
  // Then the sample up to a space that fits, and spaces.
  const std::size_t room = size - text.size();
  const std::size_t space = room == 0 ? std::string::npos : sample.rfind(' ', room - 1);
  if (space != std::string::npos) text += sample.substr(0, space + 1);
  text.resize(size, ' ');
  return text;
}

// The code pages that the benchmarks run in, by number, as a system
// reports them.
inline CodePage BenchCodePage(unsigned number) {
  static const std::uint8_t kJapaneseLeads[] = {0x81, 0x9F, 0xE0, 0xFC};
  static const std::uint8_t kChineseLeads[] = {0x81, 0xFE};
  if (number == 932) return DescribeCodePage(932, kJapaneseLeads, sizeof kJapaneseLeads, "");
  if (number == 936) return DescribeCodePage(936, kChineseLeads, sizeof kChineseLeads, "");
  if (number == 65001) return DescribeCodePage(65001, nullptr, 0, "\xC3\xBB");
  if (number == 1251) return DescribeCodePage(1251, nullptr, 0, "");
  return kWindows1252;
}

}  // namespace kwirlax::bench
