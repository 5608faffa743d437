// A stand-in for the messenger's add-on host: it loads the plug-in as the
// host does, lists its commands, hands it each typed chat command, shows what
// would be sent and the toasts it asks for, and shows its help box. This file
// only wires the parts together.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/display.h"
#include "host/help_box.h"
#include "host/host_core.h"
#include "host/host_text.h"
#include "host/plugin_loader.h"
#include "host/system_code_page.h"
#include "host/toast_popup.h"
#include "host/toast_window.h"
#include "host/typed_lines.h"

namespace {

using namespace kwirlax;
using namespace kwirlax::host;

constexpr std::size_t kResultBufferSize = 8192;  // room beyond the plug-in's own bound
static_assert(kResultBufferSize >= kResultCapacity);

// Arguments arrive as UTF-16 and are kept as UTF-8, like typed lines.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(Utf8OfWide(argv[i]));
  return args;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUpConsole();
  const std::optional<Options> parsed = ParseOptions(Utf8Arguments(argc, argv));
  if (!parsed) {
    Print(UsageText());
    return 0;
  }
  const Options& options = *parsed;
  const bool platformHasDisplay = PlatformHasDisplay();
  const bool hasDisplay = HasDisplay(options, platformHasDisplay);

  std::string loadError;
  const std::unique_ptr<LoadedPlugin> plugin = LoadedPlugin::Load(
      options.dllPath.empty() ? PluginBesideProgram() : WideOf(options.dllPath), loadError);
  if (plugin == nullptr) {
    PrintError(loadError + "\n");
    return 2;
  }

  const SystemCodePage codePage;
  ToastWindow toastWindow(codePage);
  std::optional<ToastPopups> popups;
  if (ShowsPopups(options, platformHasDisplay)) popups.emplace(options.popupMilliseconds);

  plugin->Initialize(options.hostVersion, 0, 0);
  Print("Host interface version " + std::to_string(options.hostVersion) +
        (HostShowsToasts(options.hostVersion) ? " (toasts on)\n" : " (toasts off)\n"));

  char name[64] = {};
  static HostCommandInfoRecord info;
  plugin->PublishInfo(name, reinterpret_cast<CommandInfoRecord*>(&info), 0);
  Print(FormatCommandList(name, info, codePage));

  if (options.helpBox) ShowHelpBox(plugin->Configure, !hasDisplay);

  DWORD consoleMode = 0;
  const bool interactive =
      options.lines.empty() && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &consoleMode);
  if (interactive) Print(HostCommandsText());

  std::vector<char> result(kResultBufferSize);
  // False once the user quits.
  const auto handle = [&](const std::string& typed) {
    const std::string line(TrimLineEnd(typed));
    switch (ClassifyLine(line)) {
      case LineKind::Empty:
        return true;
      case LineKind::Quit:
        return false;
      case LineKind::Help:
        Print(HostCommandsText());
        return true;
      case LineKind::Commands:
        Print(FormatCommandList(name, info, codePage));
        return true;
      case LineKind::Config:
        ShowHelpBox(plugin->Configure, !hasDisplay);
        return true;
      case LineKind::Chat:
        Print("sends> " + line + "\n");
        return true;
      case LineKind::PluginCommand:
        break;
    }
    const CodePageText handed = InCodePage(line, codePage);
    Print(LostCharactersNotice(handed.lostCharacters, codePage.Number()));
    const ChatCommand command = SplitChatLine(handed.bytes);
    if (plugin->ParseCommand(command.word.c_str(), command.text.c_str(), 0, result.data()) == 1) {
      Print("sends> " + codePage.Utf8Of(result.data()) + "\n");
    } else {
      Print(codePage.Utf8Of(command.word) + " is not the plug-in's command\n");
    }
    // The toasts of this command, which arrived while the plug-in's send ran.
    for (const ToastTexts& toast : toastWindow.TakeArrived()) {
      Print(FormatToastLine(toast));
      if (popups) popups->Show(toast);
    }
    Print(IgnoredToastsNotice(toastWindow.TakeIgnored()));
    return true;
  };

  if (!options.lines.empty()) {
    for (const std::string& line : options.lines) {
      if (!handle(line)) break;
    }
  } else {
    if (interactive) Print("you> ");
    // Never freed: the reader thread may outlive the loop until the process ends.
    auto& typed = *new TypedLines;
    std::string line;
    while (typed.WaitPumpingMessages() && typed.Next(line) && handle(line)) {
      if (interactive) Print("you> ");
      typed.ReadNext();
    }
    if (interactive) Print("\n");
  }

  // The last toasts stay up for their time, as they would in a host that
  // keeps running.
  if (popups) popups->WaitUntilAllClosed();
  plugin->Uninitialize();
  return 0;
}
