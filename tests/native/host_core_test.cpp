#include "host/host_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kwirlax::host {
namespace {

TEST(HostOptions, ParsesEachOptionAndKeepsTheRestAsChatLines) {
  const struct {
    std::vector<std::string> args;
    std::string dllPath;
    std::uint32_t hostVersion;
    bool headless, helpBox;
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

TEST(HostOptions, HelpAsksForTheUsageWhereverItStands) {
  EXPECT_FALSE(ParseOptions({"host", "--help"}).has_value());
  EXPECT_FALSE(ParseOptions({"host", "/xleet a", "--help", "--headless"}).has_value());
  EXPECT_NE(UsageText().find("--popups"), std::string::npos);
}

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

TEST(HostToasts, ReadsAnAnsiRecordThroughItsMessage) {
  ToastRecord record{};
  FillToastRecord(record, "y0\xFB \x80", "T\xE9tle", "http://x", 1);
  const ToastTexts texts = ToastTextsOf(record);
  EXPECT_EQ(texts.title, "T\xC3\xA9tle");
  EXPECT_EQ(texts.message, "y0\xC3\xBB \xE2\x82\xAC");
  EXPECT_EQ(texts.link, "http://x");
  EXPECT_EQ(FormatToastLine(texts),
            "toast> [T\xC3\xA9tle] y0\xC3\xBB \xE2\x82\xAC  (link: http://x)\n");
}

TEST(HostToasts, ReadsAWideRequestsWholeMessageAndItsTitleAsAnsi) {
  const std::u16string message = u"\u00FB" + std::u16string(299, u'a');  // beyond MessageText
  ToastRecordW record{};
  FillToastRecordW(record, message.c_str(), "Title \xFB", nullptr, 1);
  const ToastTexts texts = ToastTextsOf(record);
  EXPECT_EQ(texts.title, "Title \xC3\xBB");
  EXPECT_EQ(texts.message, "\xC3\xBB" + std::string(299, 'a'));
  EXPECT_EQ(texts.link, std::nullopt);
}

TEST(HostToasts, ALineSaysWhenThereIsNoTitleOrLink) {
  EXPECT_EQ(FormatToastLine({std::nullopt, "hi", std::nullopt}),
            "toast> [(none)] hi  (link: (none))\n");
  EXPECT_EQ(FormatToastLine({"", "", ""}), "toast> []   (link: )\n");
}

TEST(HostCommandList, ListsOnlyThePublishedSlotsInColumns) {
  static CommandInfoRecord info{};
  info.CommandCount = 3;
  const char* names[] = {"xa", "x\xFB", "a-name-so-long-it-fills-the-column"};
  const char* hints[] = {"any text", "", "t"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(info.CommandName[i], names[i]);
    std::strcpy(info.ParameterHint[i], hints[i]);
    std::strcpy(info.CommandDescription[i], i == 1 ? "D\xE9sc" : "Desc");
  }
  // Descriptions start in column 28, counted in characters, or one space
  // after a longer usage.
  EXPECT_EQ(FormatCommandList("Na\xEFve", info),
            "Plug-in Na\xC3\xAFve offers 3 commands:\n"
            "  /xa <any text>" +
                std::string(12, ' ') + "Desc\n" + "  /x\xC3\xBB <>" + std::string(20, ' ') +
                "D\xC3\xA9sc\n" + "  /a-name-so-long-it-fills-the-column <t> Desc\n");
  // A count beyond the slots that the plug-in fills lists those slots only.
  info.CommandCount = 7;
  const std::string list = FormatCommandList("N", info);
  EXPECT_EQ(list.substr(0, list.find('\n')), "Plug-in N offers 7 commands:");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4);
}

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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLineEnd(c.typed), c.trimmed) << c.typed;
    EXPECT_EQ(ClassifyLine(TrimLineEnd(c.typed)), c.kind) << c.typed;
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(HostPopups, StackUpwardsFromTheBottomRightThenLeftwards) {
  const Rect area{0, 0, 1024, 738};  // a 1024x768 screen above a 30-pixel taskbar
  const struct {
    int slot;
    Rect rect;
  } cases[] = {
      {0, {676, 630, 1016, 730}},  // 8 pixels in from the corner
      {1, {676, 524, 1016, 624}},  // 6 pixels above the first
      {5, {676, 100, 1016, 200}},  // the last that fits the column
      {6, {330, 630, 670, 730}},   // the next column, 6 pixels to the left
  };
  for (const auto& c : cases) {
    const Rect rect = PopupRect(area, 340, 100, c.slot);
    EXPECT_EQ(rect.left, c.rect.left) << c.slot;
    EXPECT_EQ(rect.top, c.rect.top) << c.slot;
    EXPECT_EQ(rect.right, c.rect.right) << c.slot;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.slot;
  }
}

TEST(HostPopups, NoTwoSlotsOverlapAndEachStaysInTheWorkArea) {
  const Rect areas[] = {{0, 0, 1024, 738}, {0, 40, 800, 600}, {-1280, 0, 0, 1024}};
  for (const Rect& area : areas) {
    std::vector<Rect> rects;
    for (int slot = 0; slot < 12; ++slot) rects.push_back(PopupRect(area, 340, 120, slot));
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (rects[i].left >= area.left) {  // columns beyond the left edge are off the screen
        EXPECT_GE(rects[i].top, area.top) << i;
        EXPECT_LE(rects[i].bottom, area.bottom) << i;
        EXPECT_LE(rects[i].right, area.right) << i;
      }
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << j;
    }
  }
}

TEST(HostPopups, ANewPopupTakesTheLowestFreeSlot) {
  EXPECT_EQ(FreeSlot({}), 0);
  EXPECT_EQ(FreeSlot({0, 1, 2}), 3);
  EXPECT_EQ(FreeSlot({1, 2}), 0);  // the lowest closed first
  EXPECT_EQ(FreeSlot({2, 0, 3}), 1);
}

}  // namespace
}  // namespace kwirlax::host
