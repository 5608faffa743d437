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

// The same sizes of accented Latin chat in UTF-8, precomposed as keyboards
// write it (French, German, Polish, Czech), about one byte in five above
// 0x7F; cut after a whole character.
inline std::string LatinText(std::size_t size) {
  // Salut, ça va? On se voit après le café, déjà prêt. Danke, das wäre
  // schön, bis später! Dzień dobry, jak się masz? Děkuji, mám se dobře, a ty?
  static const std::string kLatin =
      "Salut, \xC3\xA7"
      "a va? On se voit apr\xC3\xA8s le caf\xC3\xA9, d\xC3\xA9j\xC3\xA0 "
      "pr\xC3\xAAt. Danke, das w\xC3\xA4re sch\xC3\xB6n, bis sp\xC3\xA4ter! "
      "Dzie\xC5\x84 dobry, jak si\xC4\x99 masz? D\xC4\x9Bkuji, m\xC3\xA1m se "
      "dob\xC5\x99"
      "e, a ty? ";
  std::string text;
  while (text.size() < size) text += kLatin;
  std::size_t whole = size;
  while (whole > 0 && (static_cast<unsigned char>(text[whole]) & 0xC0) == 0x80) --whole;
  text.resize(whole);
  return text;
}

// Korean in Unified Hangul Code (code page 949), with ASCII spaces and
// punctuation as it is written, among its pairs one whose second byte is an
// ASCII letter (똠 is 8C 63).
inline const std::string kKorean =
    "\xBF\xC0\xB4\xC3\xC0\xBA\x20\xB3\xAF\xBE\xBE\xB0\xA1\x20\xC1\xC1\xBD\xC0\xB4\xCF"
    "\xB4\xD9\x2E\x20\xB0\xB0\xC0\xCC\x20\xB0\xF8\xBF\xF8\xBF\xA1\x20\xBB\xEA\xC3\xA5"
    "\xC7\xCF\xB7\xAF\x20\xB0\xA1\xC1\xF6\x20\xBE\xCA\xB0\xDA\xBD\xC0\xB4\xCF\xB1\xEE"
    "\x3F\x20\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF\x20\xC5\xD7\xBD\xBA\xC6\xAE\xC0\xD4\xB4"
    "\xCF\xB4\xD9\x21\x20";

// The script of a double-byte code page, size bytes of it: Japanese (932),
// Chinese (936) or Korean (949); cut after a whole character.
inline std::string ScriptText(std::size_t size, unsigned page) {
  if (page != 949) return DoubleByteText(size, page == 936);
  std::string text;
  while (text.size() < size) text += kKorean;
  std::size_t whole = 0;
  while (whole < size) {
    const std::size_t length = static_cast<unsigned char>(text[whole]) >= 0x81 ? 2 : 1;
    if (whole + length > size) break;
    whole += length;
  }
  text.resize(whole);
  return text;
}

// ASCII chat text with one character of the code page's script in every 40
// bytes: 38 bytes of SampleText, then a pair of ScriptText (in UTF-8, an
// accented letter of LatinText).
inline std::string SprinkledText(std::size_t size, unsigned page) {
  const std::string ascii = SampleText(size);
  const std::string script = page == 65001 ? LatinText(4096) : ScriptText(4096, page);
  std::string pairs;  // the script's pairs alone
  for (std::size_t i = 0; i + 1 < script.size();) {
    if (static_cast<unsigned char>(script[i]) >= 0x81) {
      pairs += script.substr(i, 2);
      i += 2;
    } else {
      ++i;
    }
  }
  std::string text;
  for (std::size_t k = 0; text.size() + 40 <= size; ++k) {
    text += ascii.substr(text.size(), 38);
    text += pairs.substr(2 * k % pairs.size(), 2);
  }
  text += ascii.substr(0, size - text.size());
  return text;
}

// The code pages that the benchmarks run in, by number, as a system
// reports them.
inline CodePage BenchCodePage(unsigned number) {
  static const std::uint8_t kJapaneseLeads[] = {0x81, 0x9F, 0xE0, 0xFC};
  static const std::uint8_t kChineseLeads[] = {0x81, 0xFE};
  if (number == 932) return DescribeCodePage(932, kJapaneseLeads, sizeof kJapaneseLeads, "");
  if (number == 936 || number == 949)
    return DescribeCodePage(number, kChineseLeads, sizeof kChineseLeads, "");
  if (number == 65001) return DescribeCodePage(65001, nullptr, 0, "\xC3\xBB");
  if (number == 1251 || number == 874 || number == 1255)
    return DescribeCodePage(number, nullptr, 0, "");
  if (number == 1256 || number == 1258) return DescribeCodePage(number, nullptr, 0, "\xFB");
  return kWindows1252;
}

}  // namespace kwirlax::bench
