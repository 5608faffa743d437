// The code pages' characters: the combining marks of UTF-8, and how far a
// NUL-terminated text is read for a cut.
#include "transform/characters.h"

namespace kwirlax {
namespace {

// The code points of the combining marks that take no room of their own,
// general categories Mn and Me (Unicode 14), as ranges: each entry
// is first << 11 | (last - first), sorted.
constexpr std::uint32_t kMarkRanges[] = {
    0x18006F,  0x241806,  0x2C882C,  0x2DF800,  0x2E0801,   0x2E2001,  0x2E3800,  0x30800A,
    0x325814,  0x338000,  0x36B006,  0x36F805,  0x373801,   0x375003,  0x388800,  0x39801A,
    0x3D300A,  0x3F5808,  0x3FE800,  0x40B003,  0x40D808,   0x412802,  0x414804,  0x42C802,
    0x44C007,  0x465017,  0x47181F,  0x49D000,  0x49E000,   0x4A0807,  0x4A6800,  0x4A8806,
    0x4B1001,  0x4C0800,  0x4DE000,  0x4E0803,  0x4E6800,   0x4F1001,  0x4FF000,  0x500801,
    0x51E000,  0x520801,  0x523801,  0x525802,  0x528800,   0x538001,  0x53A800,  0x540801,
    0x55E000,  0x560804,  0x563801,  0x566800,  0x571001,   0x57D005,  0x580800,  0x59E000,
    0x59F800,  0x5A0803,  0x5A6800,  0x5AA801,  0x5B1001,   0x5C1000,  0x5E0000,  0x5E6800,
    0x600000,  0x602000,  0x61E000,  0x61F002,  0x623002,   0x625003,  0x62A801,  0x631001,
    0x640800,  0x65E000,  0x65F800,  0x663000,  0x666001,   0x671001,  0x680001,  0x69D801,
    0x6A0803,  0x6A6800,  0x6B1001,  0x6C0800,  0x6E5000,   0x6E9002,  0x6EB000,  0x718800,
    0x71A006,  0x723807,  0x758800,  0x75A008,  0x764005,   0x78C001,  0x79A800,  0x79B800,
    0x79C800,  0x7B880D,  0x7C0004,  0x7C3001,  0x7C680A,   0x7CC823,  0x7E3000,  0x816803,
    0x819005,  0x81C801,  0x81E801,  0x82C001,  0x82F002,   0x838803,  0x841000,  0x842801,
    0x846800,  0x84E800,  0x9AE802,  0xB89002,  0xB99001,   0xBA9001,  0xBB9001,  0xBDA001,
    0xBDB806,  0xBE3000,  0xBE480A,  0xBEE800,  0xC05802,   0xC07800,  0xC42801,  0xC54800,
    0xC90002,  0xC93801,  0xC99000,  0xC9C802,  0xD0B801,   0xD0D800,  0xD2B000,  0xD2C006,
    0xD30000,  0xD31000,  0xD32807,  0xD39809,  0xD3F800,   0xD5801E,  0xD80003,  0xD9A000,
    0xD9B004,  0xD9E000,  0xDA1000,  0xDB5808,  0xDC0001,   0xDD1003,  0xDD4001,  0xDD5802,
    0xDF3000,  0xDF4001,  0xDF6800,  0xDF7802,  0xE16007,   0xE1B001,  0xE68002,  0xE6A00C,
    0xE71006,  0xE76800,  0xE7A000,  0xE7C001,  0xEE003F,   0x1068020, 0x1677802, 0x16BF800,
    0x16F001F, 0x1815003, 0x184C801, 0x5337803, 0x533A009,  0x534F001, 0x5378001, 0x5401000,
    0x5403000, 0x5405800, 0x5412801, 0x5416000, 0x5462001,  0x5470011, 0x547F800, 0x5493007,
    0x54A380A, 0x54C0002, 0x54D9800, 0x54DB003, 0x54DE001,  0x54F2800, 0x5514805, 0x5518801,
    0x551A801, 0x5521800, 0x5526000, 0x553E000, 0x5558000,  0x5559002, 0x555B801, 0x555F001,
    0x5560800, 0x5576001, 0x557B000, 0x55F2800, 0x55F4000,  0x55F6800, 0x7D8F000, 0x7F0000F,
    0x7F1000F, 0x80FE800, 0x8170000, 0x81BB004, 0x8500802,  0x8502801, 0x8506003, 0x851C002,
    0x851F800, 0x8572801, 0x8692003, 0x8755801, 0x87A300A,  0x87C1003, 0x8800800, 0x881C00E,
    0x8838000, 0x8839801, 0x883F802, 0x8859803, 0x885C801,  0x8861000, 0x8880002, 0x8893804,
    0x8896807, 0x88B9800, 0x88C0001, 0x88DB008, 0x88E4803,  0x88E7800, 0x8917802, 0x891A000,
    0x891B001, 0x891F000, 0x896F800, 0x8971807, 0x8980001,  0x899D801, 0x89A0000, 0x89B3006,
    0x89B8004, 0x8A1C007, 0x8A21002, 0x8A23000, 0x8A2F000,  0x8A59805, 0x8A5D000, 0x8A5F801,
    0x8A61001, 0x8AD9003, 0x8ADE001, 0x8ADF801, 0x8AEE001,  0x8B19807, 0x8B1E800, 0x8B1F801,
    0x8B55800, 0x8B56800, 0x8B58005, 0x8B5B800, 0x8B8E802,  0x8B91003, 0x8B93804, 0x8C17808,
    0x8C1C801, 0x8C9D801, 0x8C9F000, 0x8CA1800, 0x8CEA003,  0x8CED001, 0x8CF0000, 0x8D00809,
    0x8D19805, 0x8D1D803, 0x8D23800, 0x8D28805, 0x8D2C802,  0x8D4500C, 0x8D4C001, 0x8E18006,
    0x8E1C005, 0x8E1F800, 0x8E49015, 0x8E55006, 0x8E59001,  0x8E5A801, 0x8E98805, 0x8E9D000,
    0x8E9E001, 0x8E9F806, 0x8EA3800, 0x8EC8001, 0x8ECA800,  0x8ECB800, 0x8F79801, 0xB578004,
    0xB598006, 0xB7A7800, 0xB7C7803, 0xB7F2000, 0xDE4E801,  0xE78002D, 0xE798016, 0xE8B3802,
    0xE8BD807, 0xE8C2806, 0xE8D5003, 0xE921002, 0xED00036,  0xED1D831, 0xED3A800, 0xED42000,
    0xED4D804, 0xED5080E, 0xF000006, 0xF004010, 0xF00D806,  0xF011801, 0xF013004, 0xF098006,
    0xF157000, 0xF176003, 0xF468006, 0xF4A2006, 0x700800EF,
};

constexpr std::uint32_t First(std::uint32_t range) { return range >> 11; }
constexpr std::uint32_t Last(std::uint32_t range) { return (range >> 11) + (range & 0x7FF); }

constexpr bool RangesAreSortedAndApart() {
  for (std::size_t r = 1; r < sizeof kMarkRanges / sizeof kMarkRanges[0]; ++r) {
    if (First(kMarkRanges[r]) <= Last(kMarkRanges[r - 1]) + 1) return false;
  }
  return true;
}
static_assert(RangesAreSortedAndApart(), "the mark ranges are sorted, apart and not adjacent");

}  // namespace

bool utf8::IsMark(std::uint32_t c) {
  // The first mark is U+0300: below it, no search.
  if (c < First(kMarkRanges[0])) return false;
  std::size_t low = 0, high = sizeof kMarkRanges / sizeof kMarkRanges[0];
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    if (First(kMarkRanges[middle]) <= c) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return c <= Last(kMarkRanges[low]);
}

bool IsMark(const CodePage& page, const char* text, std::size_t i, std::size_t length) {
  const Byte* bytes = BytesOf(text);
  switch (page.form) {
    case CharacterForm::SingleByteWithMarks:
      return page.IsMarkByte(bytes[i]);
    case CharacterForm::Utf8:
      return utf8::IsMarkAt(bytes, i, length);
    case CharacterForm::SingleByte:
    case CharacterForm::DoubleByte:
      break;
  }
  return false;
}

std::size_t Next(const CodePage& page, const char* text, std::size_t i, std::size_t end) {
  switch (page.form) {
    case CharacterForm::DoubleByte:
      return pairs::Next(page, BytesOf(text), i, end);
    case CharacterForm::Utf8:
      return utf8::Next(BytesOf(text), i, end);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  return 1;
}

std::size_t Previous(const CodePage& page, const char* text, std::size_t i) {
  switch (page.form) {
    case CharacterForm::DoubleByte:
      return pairs::Previous(page, BytesOf(text), i);
    case CharacterForm::Utf8:
      return utf8::Previous(BytesOf(text), i);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  return i - 1;
}

std::size_t Cut(const CodePage& page, const char* text, std::size_t n, std::size_t end,
                bool goesOn) {
  switch (page.form) {
    case CharacterForm::DoubleByte:
      return Cut<CharacterForm::DoubleByte>(page, BytesOf(text), n, end, goesOn);
    case CharacterForm::Utf8:
      return Cut<CharacterForm::Utf8>(page, BytesOf(text), n, end, goesOn);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  return n;
}

}  // namespace kwirlax
