/*
 * Pins down the host's decisions as plain values and strings: what its arguments mean, how plug-in
 * records become UTF-8 text, what a typed line is, and where a pop-up rectangle goes. Most tests
 * loop over a table of inputs with expected results, so a new rule usually means a new row. Text
 * tests fill a record with code page bytes, convert it through a sample Windows-1252 table and
 * compare the output exactly, spaces and newlines included. Placement tests pass in the rectangles
 * already open, so each result depends on the work area, the size and that list.
 */
#include "host/host_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/native/table_code_page.h"
#include "toast/toast_record.h"

namespace kwirlax::host {
namespace {

// The first argument is the program's own name and yields no chat line. The first row fixes the
// defaults, version 3 and 6000 milliseconds. Numbers may be hexadecimal, as "0x10" gives 16, and
// the later of two opposing switches wins.
TEST(HostOptions, ParsesEachOptionAndKeepsTheRestAsChatLines) {
  const struct {
    std::vector<std::string> args;
    std::string dllPath;
    std::uint32_t hostVersion;
    bool headless, helpBox;
    // Empty means neither pop-up switch was given, which differs from false: the default is worked
    // out later from the display.
    std::optional<bool> popups;
    std::uint32_t popupMilliseconds;
    std::vector<std::string> lines;
  } cases[] = {
      {{"host"}, "", 3, false, false, std::nullopt, 6000, {}},
      {{"host", "--dll", "d\xC3\xA9j\xC3\xA0.dll", "--host-version", "2"},
       "d\xC3\xA9j\xC3\xA0.dll",
       2,
       false,
       false,
       std::nullopt,
       6000,
       {}},
      {{"host", "--host-version", "0x10", "--headless", "--help-box"},
       "",
       16,
       true,
       true,
       std::nullopt,
       6000,
       {}},
      {{"host", "--popups", "--popup-ms", "1500", "/xleet a", "plain"},
       "",
       3,
       false,
       false,
       true,
       1500,
       {"/xleet a", "plain"}},
      {{"host", "--popups", "--no-popups"}, "", 3, false, false, false, 6000, {}},
      // An option missing its value is taken as a chat line.
      {{"host", "/xbw x", "--dll"}, "", 3, false, false, std::nullopt, 6000, {"/xbw x", "--dll"}},
  };
  for (const auto& c : cases) {
    const std::optional<Options> options = ParseOptions(c.args);
    // An assertion rather than an expectation, because the lines below dereference the optional
    // and must not run when it is empty.
    ASSERT_TRUE(options.has_value()) << c.args.size();
    EXPECT_EQ(options->dllPath, c.dllPath);
    EXPECT_EQ(options->hostVersion, c.hostVersion);
    EXPECT_EQ(options->headless, c.headless);
    EXPECT_EQ(options->helpBox, c.helpBox);
    EXPECT_EQ(options->popups, c.popups);
    EXPECT_EQ(options->popupMilliseconds, c.popupMilliseconds);
    EXPECT_EQ(options->lines, c.lines);
  }
}

// An empty result is the signal to show the usage, so a caller has to test it before reading any
// option.
TEST(HostOptions, HelpAsksForTheUsageWhereverItStands) {
  EXPECT_FALSE(ParseOptions({"host", "--help"}).has_value());
  EXPECT_FALSE(ParseOptions({"host", "/xleet a", "--help", "--headless"}).has_value());
  EXPECT_NE(UsageText().find("--popups"), std::string::npos);
}

// There is a display when the platform has one and --headless is absent. Pop-ups take that answer
// by default, but an explicit choice overrides it both ways: the fourth row shows them with no
// display, the fifth hides them with one.
TEST(HostOptions, PopupsFollowTheDisplayUnlessAskedFor) {
  const struct {
    bool headless;
    std::optional<bool> popups;
    bool platformHasDisplay;
    bool hasDisplay, showsPopups;
  } cases[] = {
      {false, std::nullopt, true, true, true},    {true, std::nullopt, true, false, false},
      {false, std::nullopt, false, false, false}, {true, true, false, false, true},
      {false, false, true, true, false},
  };
  for (const auto& c : cases) {
    Options options;
    options.headless = c.headless;
    options.popups = c.popups;
    EXPECT_EQ(HasDisplay(options, c.platformHasDisplay), c.hasDisplay);
    EXPECT_EQ(ShowsPopups(options, c.platformHasDisplay), c.showsPopups);
  }
}

const testing::TableCodePage kWindows1252 = testing::Windows1252Sample();

TEST(HostToasts, ReadsAnAnsiRecordThroughItsMessage) {
  ToastRecord record{};
  // The full qualification matters: a plain kWindows1252 would name the table above, which hides
  // the outer constant inside this namespace.
  FillToastRecord(record, "y0\xFB \x80", "T\xE9tle", "http://x", 1, ::kwirlax::kWindows1252);
  const ToastTexts texts = ToastTextsOf(record, kWindows1252);
  EXPECT_EQ(texts.title, "T\xC3\xA9tle");
  EXPECT_EQ(texts.message, "y0\xC3\xBB \xE2\x82\xAC");
  EXPECT_EQ(texts.link, "http://x");
  EXPECT_EQ(FormatToastLine(texts),
            "toast> [T\xC3\xA9tle] y0\xC3\xBB \xE2\x82\xAC  (link: http://x)\n");
}

// The two strings take different routes. The 300-character message arrives whole from UTF-16,
// while the title is still code page bytes, so 0xFB needs the table to become U+00FB. A null link
// comes out as an absent value, not an empty string.
TEST(HostToasts, ReadsAWideRequestsWholeMessageAndItsTitleAsAnsi) {
  const std::u16string message = u"\u00FB" + std::u16string(299, u'a');  // beyond MessageText
  ToastRecordW record{};
  FillToastRecordW(record, message.c_str(), "Title \xFB", nullptr, 1);
  const ToastTexts texts = ToastTextsOf(record, kWindows1252);
  EXPECT_EQ(texts.title, "Title \xC3\xBB");
  EXPECT_EQ(texts.message, "\xC3\xBB" + std::string(299, 'a'));
  EXPECT_EQ(texts.link, std::nullopt);
}

// Absent and empty stay distinct: an absent title or link prints "(none)", an empty one prints
// nothing between its brackets.
TEST(HostToasts, ALineSaysWhenThereIsNoTitleOrLink) {
  EXPECT_EQ(FormatToastLine({std::nullopt, "hi", std::nullopt}),
            "toast> [(none)] hi  (link: (none))\n");
  EXPECT_EQ(FormatToastLine({"", "", ""}), "toast> []   (link: )\n");
}

// Once for a line, however many characters it lost, and nothing for a line
// that lost none.
TEST(HostNotices, SayOnceWhatALineLostOrWhatRequestsWereIgnored) {
  EXPECT_EQ(LostCharactersNotice(0, 932), "");
  EXPECT_EQ(LostCharactersNotice(1, 1251),
            "note> 1 character is not in code page 1251: the plug-in gets \"?\"\n");
  EXPECT_EQ(LostCharactersNotice(12, 932),
            "note> 12 characters are not in code page 932: the plug-in gets \"?\"\n");
  EXPECT_EQ(IgnoredToastsNotice(0), "");
  EXPECT_EQ(IgnoredToastsNotice(1), "toast> 1 request ignored: lParam names no record\n");
  EXPECT_EQ(IgnoredToastsNotice(3), "toast> 3 requests ignored: lParam names no record\n");
}

// The first usage, "  /xa <any text>", is 16 characters wide, so 12 spaces bring it to 28. The
// second is 8 characters but 9 bytes in UTF-8, and still gets 20 spaces; padding by bytes would
// give 19.
TEST(HostCommandList, ListsTheCountedSlotsInColumns) {
  // Zeroed, so slots that are not filled below read as empty strings.
  static HostCommandInfoRecord info{};
  info.CommandCount = 3;
  const char* names[] = {"xa", "x\xFB", "a-name-so-long-it-fills-the-column"};
  const char* hints[] = {"any text", "", "t"};
  for (int i = 0; i < 3; ++i) {
    // strcpy checks no bounds, so a longer sample must still fit its field with the terminating
    // zero.
    std::strcpy(info.CommandName[i], names[i]);
    std::strcpy(info.ParameterHint[i], hints[i]);
    std::strcpy(info.CommandDescription[i], i == 1 ? "D\xE9sc" : "Desc");
  }
  // Descriptions start in column 28, counted in characters, or one space
  // after a longer usage.
  EXPECT_EQ(FormatCommandList("Na\xEFve", info, kWindows1252),
            "Plug-in Na\xC3\xAFve offers 3 commands:\n"
            "  /xa <any text>" +
                std::string(12, ' ') + "Desc\n" + "  /x\xC3\xBB <>" + std::string(20, ' ') +
                "D\xC3\xA9sc\n" + "  /a-name-so-long-it-fills-the-column <t> Desc\n");
  // Every slot that the count names, the empty ones too, up to the last
  // slot of the record.
  for (const std::uint32_t count : {7u, 50u, 51u, 0xFFFFFFFFu}) {
    // The heading repeats the count as the record gives it, while the rows stop at kCommandSlots.
    // With 0xFFFFFFFF, a loop that trusted the count would read far past the record.
    info.CommandCount = count;
    const std::string list = FormatCommandList("N", info, kWindows1252);
    EXPECT_EQ(list.substr(0, list.find('\n')),
              "Plug-in N offers " + std::to_string(count) + " commands:");
    // One newline for the heading plus one for each listed slot.
    EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')),
              1 + std::min<std::size_t>(count, kCommandSlots))
        << count;
  }
}

// The fixed part takes 11 characters, so the usages are 27, 28 and 29 wide. The first reaches
// column 28 with its one space; for the others the padding would be zero or negative, and a single
// space keeps usage and description apart.
TEST(HostCommandList, AUsageAsWideAsTheColumnOrWiderIsFollowedByOneSpace) {
  static HostCommandInfoRecord info{};
  info.CommandCount = 3;
  // "  /xwide <" and ">" around hints of 16, 17 and 18 bytes: usages one
  // short of the column, as wide as it and one wider.
  const char* hints[] = {"sixteen-bytes-16", "seventeen-byte-17", "eighteen-bytes--18"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(info.CommandName[i], "xwide");
    std::strcpy(info.ParameterHint[i], hints[i]);
    std::strcpy(info.CommandDescription[i], "Desc");
  }
  EXPECT_EQ(FormatCommandList("N", info, kWindows1252),
            "Plug-in N offers 3 commands:\n"
            "  /xwide <sixteen-bytes-16> Desc\n"
            "  /xwide <seventeen-byte-17> Desc\n"
            "  /xwide <eighteen-bytes--18> Desc\n");
}

// Line ends are stripped from the tail alone, so a carriage return inside the text survives. A
// slash must be the very first character to make a command, and a slash line that matches none of
// the host's words goes to the plug-in.
TEST(HostLines, TellsTheHostsOwnCommandsFromThePluginsAndChat) {
  const struct {
    std::string typed, trimmed;
    LineKind kind;
  } cases[] = {
      {"", "", LineKind::Empty},
      {"\r\n", "", LineKind::Empty},
      {"/quit\r", "/quit", LineKind::Quit},
      {"/help", "/help", LineKind::Help},
      {"/commands\n", "/commands", LineKind::Commands},
      {"/config", "/config", LineKind::Config},
      {"plain words", "plain words", LineKind::Chat},
      {" /quit", " /quit", LineKind::Chat},
      {"/xleet a\r\n", "/xleet a", LineKind::PluginCommand},
      {"/QUIT", "/QUIT", LineKind::PluginCommand},  // the host's words are exact
      {"/quit now", "/quit now", LineKind::PluginCommand},
      {"/", "/", LineKind::PluginCommand},
      {"a\rb", "a\rb", LineKind::Chat},
      {"/xbw abc ", "/xbw abc ", LineKind::PluginCommand},  // blanks are typed text
      {"chat \t\r\n", "chat \t", LineKind::Chat},
      {" ", " ", LineKind::Chat},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLineEnd(c.typed), c.trimmed) << c.typed;
    // Classification takes the trimmed line, because the host's words must match in full and a
    // leftover "\r" would spoil "/quit".
    EXPECT_EQ(ClassifyLine(TrimLineEnd(c.typed)), c.kind) << c.typed;
  }
}

// The row's own line is passed in, since a failure would otherwise point here and not at the table
// row that caused it.
void ExpectRect(const Rect& actual, const Rect& expected, int line) {
  EXPECT_EQ(actual.left, expected.left) << "case on line " << line;
  EXPECT_EQ(actual.top, expected.top) << "case on line " << line;
  EXPECT_EQ(actual.right, expected.right) << "case on line " << line;
  EXPECT_EQ(actual.bottom, expected.bottom) << "case on line " << line;
}

// Pop-ups keep 8 pixels from the work area's edges and 6 from each other.
TEST(HostPopups, StackUpwardsFromTheBottomRightThenLeftwards) {
  const Rect area{0, 0, 1024, 738};  // a 1024x768 screen above a 30-pixel taskbar
  // Right is 1024 - 8, left is 1016 - 340, bottom is 738 - 8 and top is 730 - 100.
  const Rect first{676, 630, 1016, 730};
  const Rect second{676, 544, 1016, 624};  // 80 high, 6 above the first
  // From 8 to 538 is 530 pixels, which is why a height of 530 fits in this column below and 531
  // moves to the next.
  const Rect top{676, 8, 1016, 538};       // the rest of the column, to its top margin
  const struct {
    int line, height;
    std::vector<Rect> open;
    Rect expected;
  } cases[] = {
      {__LINE__, 100, {}, first},
      {__LINE__, 80, {first}, second},
      {__LINE__, 90, {first, second}, {676, 448, 1016, 538}},
      // A column too full for it: the next one, 6 pixels to the left.
      {__LINE__, 100, {first, second, top}, {330, 630, 670, 730}},
      {__LINE__, 531, {first, second}, {330, 199, 670, 730}},
      // Exactly as much room as it needs.
      {__LINE__, 530, {first, second}, top},
      // Pop-ups left from before the work area changed: one below its
      // margin, ones closer than 6 pixels beside the column.
      {__LINE__, 100, {{676, 740, 1016, 768}}, first},
      {__LINE__, 100, {{330, 630, 673, 730}}, {676, 524, 1016, 624}},
      {__LINE__, 100, {{1019, 630, 1359, 730}}, {676, 524, 1016, 624}},
  };
  // The next column's right edge is 676 - 6 = 670. A leftover pop-up counts as part of a column
  // when it is nearer than 6 pixels sideways: one ending at 673 or starting at 1019 pushes the new
  // one up to a bottom of 630 - 6 = 624.
  for (const auto& c : cases)
    ExpectRect(PlacePopup(area, 340, c.height, c.open), c.expected, c.line);
}

// The gap runs from 380 + 6 = 386 to 492 - 6 = 486, exactly 100 pixels. At 101 the pop-up goes
// above the highest one, with its bottom at 280 - 6 = 274.
TEST(HostPopups, AClosedPopupsPlaceIsTakenAgainWhenItIsTallEnough) {
  const Rect area{0, 40, 800, 600};  // a taskbar at the top
  const Rect low{452, 492, 792, 592};
  const Rect middle{452, 386, 792, 486};  // closed in the cases below
  const Rect high{452, 280, 792, 380};
  const struct {
    int line, height;
    Rect expected;
  } cases[] = {
      {__LINE__, 100, middle},
      {__LINE__, 60, {452, 426, 792, 486}},   // the lowest part of the gap
      {__LINE__, 101, {452, 173, 792, 274}},  // too tall for the gap: above the others
  };
  for (const auto& c : cases)
    ExpectRect(PlacePopup(area, 340, c.height, {low, high}), c.expected, c.line);
}

// Above the second pop-up 72 pixels remain, and a column to the left would start at -294, so the
// corner is reused and overlaps an open pop-up. The bottom and right margins hold even for an
// oversized pop-up: 285 exceeds the 284 pixels between the margins, so its top is 7.
TEST(HostPopups, AFullWorkAreaGivesTheBottomRightCorner) {
  const Rect area{0, 0, 400, 300};
  const Rect corner{52, 192, 392, 292};
  ExpectRect(PlacePopup(area, 340, 100, {corner, {52, 86, 392, 186}}), corner, __LINE__);
  ExpectRect(PlacePopup(area, 340, 285, {}), {52, 7, 392, 292}, __LINE__);  // taller than the area
  ExpectRect(PlacePopup(area, 400, 100, {}), {-8, 192, 392, 292}, __LINE__);  // wider than it
}

TEST(HostPopups, ManyOfAnySizeStayApartAndInsideTheWorkArea) {
  // The last area has negative coordinates, so placement cannot take zero as the left edge.
  const Rect areas[] = {{0, 0, 1024, 738}, {0, 40, 800, 600}, {-1280, 0, 0, 1024}};
  for (const Rect& area : areas) {
    std::vector<Rect> open;
    for (int i = 0; i < 12; ++i) {
      const int height = 60 + (i * 37) % 90;  // heights of 60 to 149 in a mixed order
      const Rect rect = PlacePopup(area, 240, height, open);
      EXPECT_EQ(rect.right - rect.left, 240);
      EXPECT_EQ(rect.bottom - rect.top, height);
      EXPECT_GE(rect.left, area.left + 8) << i;
      EXPECT_GE(rect.top, area.top + 8) << i;
      EXPECT_LE(rect.right, area.right - 8) << i;
      EXPECT_LE(rect.bottom, area.bottom - 8) << i;
      for (const Rect& other : open) {
        // A gap of 6 pixels along one axis is enough, so neighbours in a column may share the same
        // left and right.
        const bool apart = rect.right + 6 <= other.left || other.right + 6 <= rect.left ||
                           rect.bottom + 6 <= other.top || other.bottom + 6 <= rect.top;
        EXPECT_TRUE(apart) << i;
      }
      open.push_back(rect);
      // Runs after the 4th, 8th and 12th placement, when at least four are open, so index 1
      // exists. The hole it leaves makes later placements deal with gaps of uneven height.
      if (i % 4 == 3) open.erase(open.begin() + 1);  // one closes now and then
    }
  }
}

}  // namespace
}  // namespace kwirlax::host
