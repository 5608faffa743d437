/*
 * Makes the host's decisions as plain functions over values: arguments become options, records and
 * counts become printable text, and rectangles become a pop-up's place. ParseOptions comes first,
 * since HasDisplay and ShowsPopups read its result. A typed line passes through TrimLineEnd and
 * then ClassifyLine, whose answer selects the branch in main. Nothing is kept between calls, so
 * PlacePopup knows of open pop-ups only what its caller passes in.
 */
#include "host/host_core.h"

#include <algorithm>
#include <cstdlib>

#include "host/host_text.h"

namespace kwirlax::host {
namespace {

constexpr int kPopupMargin = 8;  // from the work area's edges
constexpr int kPopupGap = 6;     // between stacked pop-ups
constexpr std::size_t kDescriptionColumn = 28;

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::optional<std::string> TextOrNone(const char* text, const CodePage& codePage) {
  if (text == nullptr) return std::nullopt;
  return codePage.Utf8Of(text);
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, while "010" gives 8. Text
// that does not start with a number gives 0.
std::uint32_t Number(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option that needs a value but comes last matches no branch for it and ends up among the
    // chat lines, as unknown options do.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--dll" && hasValue) {
      options.dllPath = args[++i];
    } else if (arg == "--host-version" && hasValue) {
      options.hostVersion = Number(args[++i]);
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help-box") {
      options.helpBox = true;
    } else if (arg == "--popups") {
      options.popups = true;
    } else if (arg == "--no-popups") {
      options.popups = false;
    } else if (arg == "--popup-ms" && hasValue) {
      options.popupMilliseconds = Number(args[++i]);
    } else if (arg == "--help") {
      return std::nullopt;
    } else {
      options.lines.push_back(arg);
    }
  }
  return options;
}

std::string UsageText() {
  return "usage: kwirlax-host [--dll PATH] [--host-version N] [--headless] [--help-box]\n"
         "                    [--popups | --no-popups] [--popup-ms MS] [CHAT LINE...]\n"
         "Loads the plug-in (by default from beside this program), then hands it each chat\n"
         "line given, or each line read from standard input, e.g. \"/xleet you're a freak\".\n"
         "Toasts are printed and, on a display, pop up for MS milliseconds (6000).\n"
         "--headless: no display (as under Wine's null graphics driver): the help box is\n"
         "printed and closed, and toasts pop up only with --popups.\n";
}

bool HasDisplay(const Options& options, bool platformHasDisplay) {
  return platformHasDisplay && !options.headless;
}

bool ShowsPopups(const Options& options, bool platformHasDisplay) {
  // An explicit choice wins either way; only an unset one falls back to the display, so
  // "--headless --popups" still shows pop-ups.
  return options.popups.value_or(HasDisplay(options, platformHasDisplay));
}

std::string HostCommandsText() {
  return "Host commands: /help (this list), /commands (the plug-in's commands),\n"
         "  /config (the plug-in's help box), /quit. Ctrl-D also quits.\n";
}

ToastTexts ToastTextsOf(const ToastRecord& record, const CodePage& codePage) {
  return {TextOrNone(record.Title, codePage), codePage.Utf8Of(record.Message),
          TextOrNone(record.Link, codePage)};
}

ToastTexts ToastTextsOf(const ToastRecordW& record, const CodePage& codePage) {
  return {TextOrNone(static_cast<const char*>(record.Title), codePage), Utf16ToUtf8(record.Message),
          TextOrNone(static_cast<const char*>(record.Link), codePage)};
}

std::string FormatToastLine(const ToastTexts& toast) {
  // Only a missing title or link reads "(none)"; one that is present but empty prints as nothing,
  // so the two can be told apart.
  return "toast> [" + toast.title.value_or("(none)") + "] " + toast.message +
         "  (link: " + toast.link.value_or("(none)") + ")\n";
}

std::string IgnoredToastsNotice(std::size_t ignored) {
  if (ignored == 0) return {};
  return "toast> " + std::to_string(ignored) + (ignored == 1 ? " request" : " requests") +
         " ignored: lParam names no record\n";
}

std::string FormatCommandList(std::string_view displayName, const HostCommandInfoRecord& info,
                              const CodePage& codePage) {
  std::string list = "Plug-in " + codePage.Utf8Of(displayName) + " offers " +
                     std::to_string(info.CommandCount) + " commands:\n";
  // The count comes from the plug-in, so the slot limit also bounds the loop, however large the
  // count is.
  for (std::uint32_t i = 0; i < info.CommandCount && i < kCommandSlots; ++i) {
    std::string usage = "  /" + codePage.Utf8Of(info.CommandName[i]) + " <" +
                        codePage.Utf8Of(info.ParameterHint[i]) + ">";
    const std::size_t width = CharacterCount(usage);
    // Pads to the description column by characters, not bytes, so that accented names still line
    // up. A usage of 20 characters gets 8 spaces; one of 28 or more gets a single space, so it
    // never runs into its description.
    usage.append(width < kDescriptionColumn ? kDescriptionColumn - width : 1, ' ');
    list += usage + codePage.Utf8Of(info.CommandDescription[i]) + "\n";
  }
  return list;
}

std::string LostCharactersNotice(std::size_t lostCharacters, std::uint32_t codePage) {
  if (lostCharacters == 0) return {};
  return "note> " + std::to_string(lostCharacters) +
         (lostCharacters == 1 ? " character is" : " characters are") + " not in code page " +
         std::to_string(codePage) + ": the plug-in gets \"?\"\n";
}

std::string_view TrimLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

LineKind ClassifyLine(std::string_view line) {
  // Must come first, because front() below needs at least one character. The host's own commands
  // match only as whole lines: "/quit now" goes to the plug-in.
  if (line.empty()) return LineKind::Empty;
  if (line == "/quit") return LineKind::Quit;
  if (line == "/help") return LineKind::Help;
  if (line == "/commands") return LineKind::Commands;
  if (line == "/config") return LineKind::Config;
  return line.front() == '/' ? LineKind::PluginCommand : LineKind::Chat;
}

Rect PlacePopup(const Rect& workArea, int width, int height, const std::vector<Rect>& open) {
  // Two rectangles are apart when a full gap separates them on at least one axis. With nothing
  // open this holds for every place.
  const auto apart = [&](const Rect& a) {
    return std::all_of(open.begin(), open.end(), [&](const Rect& b) {
      return a.right + kPopupGap <= b.left || b.right + kPopupGap <= a.left ||
             a.bottom + kPopupGap <= b.top || b.bottom + kPopupGap <= a.top;
    });
  };
  const int lowest = workArea.bottom - kPopupMargin;
  const int highest = workArea.top + kPopupMargin;
  // A place that is free lies on the lowest bottom or just above an open one.
  std::vector<int> bottoms{lowest};
  // An open pop-up whose top is at 932 offers 926 as the bottom of the next one, which leaves the
  // gap of 6 between them.
  for (const Rect& rect : open) bottoms.push_back(rect.top - kPopupGap);
  std::sort(bottoms.begin(), bottoms.end(), [](int a, int b) { return a > b; });
  // Tries one column after another from the right. In a work area 1920 wide, pop-ups of width 340
  // have their right edges at 1912, then 1566, and so on while the left margin is kept.
  for (int right = workArea.right - kPopupMargin; right - width >= workArea.left + kPopupMargin;
       right -= width + kPopupGap) {
    for (const int bottom : bottoms) {
      // An open pop-up that starts below the usable area would offer a bottom outside it.
      if (bottom > lowest) continue;
      const Rect place{right - width, bottom - height, right, bottom};
      // The bottoms are sorted from lowest to highest on the screen, so once one place sticks out
      // at the top, the rest of this column does too.
      if (place.top < highest) break;
      if (apart(place)) return place;
    }
  }
  // No column had room, so this place may cover pop-ups that are still open.
  const int right = workArea.right - kPopupMargin;
  return {right - width, lowest - height, right, lowest};
}

}  // namespace kwirlax::host
