// The stand-in host's decisions, free of the platform: its options, the
// lines it prints, its own commands and where its pop-ups go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_text.h"
#include "host_api/host_interface.h"

namespace kwirlax::host {

struct Options {
  std::string dllPath;  // UTF-8; empty means beside the host
  std::uint32_t hostVersion = 3;
  bool headless = false;  // no display, whatever the platform says
  bool helpBox = false;
  std::optional<bool> popups;  // "--popups" or "--no-popups"; unset follows the display
  std::uint32_t popupMilliseconds = 6000;
  std::vector<std::string> lines;
};

// Arguments as UTF-8, the program's name first. No result means the usage
// was asked for.
std::optional<Options> ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// Toasts pop up on a display, and also without one when asked to, so that a
// test can look at them. Without a display the help box is printed and
// closed, for nobody could press its OK.
bool HasDisplay(const Options& options, bool platformHasDisplay);
bool ShowsPopups(const Options& options, bool platformHasDisplay);
std::string HostCommandsText();

// What a toast request says, as UTF-8; a null title or link is no text. The
// 8-bit texts are in the code page that the plug-in writes.
struct ToastTexts {
  std::optional<std::string> title;
  std::string message;
  std::optional<std::string> link;
};
// Read while the request is being handled: the record is gone afterwards.
ToastTexts ToastTextsOf(const ToastRecord& record, const CodePage& codePage);
// Title and link of a wide request are read as 8-bit text.
ToastTexts ToastTextsOf(const ToastRecordW& record, const CodePage& codePage);
std::string FormatToastLine(const ToastTexts& toast);
// For the requests of a command whose lParam names no record; nothing when
// there were none.
std::string IgnoredToastsNotice(std::size_t ignored);

// The plug-in's published commands, one usage line each.
std::string FormatCommandList(std::string_view displayName, const HostCommandInfoRecord& info,
                              const CodePage& codePage);

// Said once for a line that the code page could not hold whole, before what
// the plug-in makes of it; nothing for a line that lost nothing.
std::string LostCharactersNotice(std::size_t lostCharacters, std::uint32_t codePage);

enum class LineKind {
  Empty,          // nothing to do
  Quit,           // "/quit"
  Help,           // "/help": the host's commands
  Commands,       // "/commands": the plug-in's commands again
  Config,         // "/config": the plug-in's help box
  Chat,           // sent as it is
  PluginCommand,  // handed to the plug-in
};
// Line ends are not part of what was typed.
std::string_view TrimLineEnd(std::string_view line);
LineKind ClassifyLine(std::string_view trimmedLine);

// Where pop-ups go, in pixels of the screen; right and bottom are outside.
struct Rect {
  int left, top, right, bottom;
};
// A new pop-up takes the lowest place in the rightmost column of the work
// area that keeps it apart from every open one, going upwards and then
// leftwards; when the work area has no such room, the bottom right corner.
Rect PlacePopup(const Rect& workArea, int width, int height, const std::vector<Rect>& open);

}  // namespace kwirlax::host
