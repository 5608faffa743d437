// A stand-in for the messenger's add-on host: it loads the plug-in as the
// host does, lists its commands, hands it each typed chat command, shows what
// would be sent and the toasts it asks for, and shows its help box.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/host_text.h"
#include "plugin/published.h"
#include "toast/toast_record.h"

namespace {

using namespace kwirlax;
using host::Windows1252ToUtf8;

constexpr wchar_t kPluginFile[] = L"KwIrLaX plugin.dll";
constexpr std::size_t kResultBufferSize = 8192;  // room beyond the plug-in's own bound

using InitializeFn = std::int32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t);
using UninitializeFn = void(__stdcall*)();
using ConfigureFn = std::int32_t(__stdcall*)();
using PublishInfoFn = std::int32_t(__stdcall*)(char*, void*, std::uint32_t);
using ParseCommandFn = std::int32_t(__stdcall*)(const char*, const char*, std::uint32_t, char*);

// The host's side of the command record: more hint slots than the plug-in
// fills, as a host keeps room for every plug-in.
struct HostCommandInfo {
  CommandInfoRecord record;
  char moreParameterHints[50 - kPublishedCommandCount][256];
};

struct Options {
  std::wstring dllPath;
  std::uint32_t hostVersion = 3;
  bool headless = false;
  bool helpBox = false;
  std::vector<std::string> lines;
};

// A console takes UTF-16; a pipe or file gets the UTF-8 bytes.
void Write(FILE* stream, DWORD handleId, const std::string& utf8) {
  const HANDLE handle = GetStdHandle(handleId);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::u16string text = host::Utf8ToUtf16(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

void Print(const std::string& utf8) { Write(stdout, STD_OUTPUT_HANDLE, utf8); }
void PrintError(const std::string& utf8) { Write(stderr, STD_ERROR_HANDLE, utf8); }

std::string OrNone(const char* text) {
  return text != nullptr ? Windows1252ToUtf8(text) : "(none)";
}

// Toasts that arrived during the current call, printed once it returns.
std::vector<std::string> pendingToasts;
UINT toastMessage = 0;

LRESULT CALLBACK ToastWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Requests come from code in this process, on any of its threads.
  if (message == toastMessage) {
    std::string text;
    if (lParam == kToastRecordParam) {
      const auto& record = *reinterpret_cast<const ToastRecord*>(wParam);
      text = "toast> [" + OrNone(record.Title) + "] " + OrNone(record.Message) +
             "  (link: " + OrNone(record.Link) + ")\n";
    } else {
      // Title and link of a wide request are read as 8-bit text here.
      const auto& record = *reinterpret_cast<const ToastRecordW*>(wParam);
      text = "toast> [" + OrNone(static_cast<const char*>(record.Title)) + "] " +
             host::Utf16ToUtf8(record.Message) +
             "  (link: " + OrNone(static_cast<const char*>(record.Link)) + ")\n";
    }
    pendingToasts.push_back(text);
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void PrintPendingToasts() {
  for (const std::string& toast : pendingToasts) Print(toast);
  pendingToasts.clear();
}

HWND CreateToastWindow() {
  toastMessage = RegisterWindowMessageA(kToastMessageName);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &ToastWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KwirlaxStandInHost";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, windowClass.lpszClassName, "Stand-in host", WS_OVERLAPPEDWINDOW, 0, 0,
                         320, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
}

// Without a display nobody can press OK: read the box and close it.
HHOOK helpBoxHook = nullptr;
LRESULT CALLBACK PrintAndCloseBox(int code, WPARAM wParam, LPARAM lParam) {
  const auto box = reinterpret_cast<HWND>(wParam);
  char windowClass[16] = {};
  if (code == HCBT_ACTIVATE && GetClassNameA(box, windowClass, sizeof windowClass) != 0 &&
      std::strcmp(windowClass, "#32770") == 0) {
    char caption[512] = {};
    char text[4096] = {};
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    Print("+-- " + Windows1252ToUtf8(caption) + " --\n");
    std::string body = Windows1252ToUtf8(text);
    std::size_t start = 0;
    for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
      Print("| " + body.substr(start, end - start) + "\n");
    }
    Print("| " + body.substr(start) + "\n+-- [OK] (closed: no display)\n");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(helpBoxHook, code, wParam, lParam);
}

class Plugin {
 public:
  explicit Plugin(HMODULE module) : module_(module) {}
  template <typename Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

void ShowHelpBox(ConfigureFn configure, bool headless) {
  if (headless) {
    helpBoxHook = SetWindowsHookExA(WH_CBT, &PrintAndCloseBox, nullptr, GetCurrentThreadId());
  }
  const std::int32_t result = configure();
  if (helpBoxHook != nullptr) UnhookWindowsHookEx(helpBoxHook);
  helpBoxHook = nullptr;
  if (!headless) Print("help box closed (" + std::to_string(result) + ")\n");
}

void PrintCommands(const std::string& name, const CommandInfoRecord& info) {
  Print("Plug-in " + Windows1252ToUtf8(name) + " offers " + std::to_string(info.CommandCount) +
        " commands:\n");
  for (std::uint32_t i = 0; i < info.CommandCount && i < kPublishedCommandCount; ++i) {
    std::string usage = "  /" + Windows1252ToUtf8(info.CommandName[i]) + " <" +
                        Windows1252ToUtf8(info.ParameterHint[i]) + ">";
    usage.resize(usage.size() < 28 ? 28 : usage.size() + 1, ' ');
    Print(usage + Windows1252ToUtf8(info.CommandDescription[i]) + "\n");
  }
}

void PrintHostCommands() {
  Print(
      "Host commands: /help (this list), /commands (the plug-in's commands),\n"
      "  /config (the plug-in's help box), /quit. Ctrl-D also quits.\n");
}

// Arguments arrive as UTF-16 and are kept as UTF-8, like typed lines.
bool ParseOptions(int argc, wchar_t** wideArgv, Options& options) {
  std::vector<std::string> argv;
  for (int i = 0; i < argc; ++i) {
    argv.push_back(host::Utf16ToUtf8(reinterpret_cast<const char16_t*>(wideArgv[i])));
  }
  for (int i = 1; i < argc; ++i) {
    const std::string& arg = argv[i];
    if (arg == "--dll" && i + 1 < argc) {
      options.dllPath = wideArgv[++i];
    } else if (arg == "--host-version" && i + 1 < argc) {
      options.hostVersion = static_cast<std::uint32_t>(std::strtoul(argv[++i].c_str(), nullptr, 0));
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help-box") {
      options.helpBox = true;
    } else if (arg == "--help") {
      Print(
          "usage: kwirlax-host [--dll PATH] [--host-version N] [--headless] [--help-box] "
          "[CHAT LINE...]\n"
          "Loads the plug-in (by default from beside this program), then hands it each chat\n"
          "line given, or each line read from standard input, e.g. \"/xleet you're a freak\".\n");
      return false;
    } else {
      options.lines.push_back(arg);
    }
  }
  return true;
}

std::wstring DefaultDllPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  const std::size_t slash = dir.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1)) + kPluginFile;
}

std::string Utf8Of(const std::wstring& text) {
  return host::Utf16ToUtf8(reinterpret_cast<const char16_t*>(text.c_str()));
}

// Lines typed on standard input, read on a thread of their own, so that the
// main thread keeps handling window messages as a host's UI thread does: a
// window of ours that stops answering would hold up every toast request.
class TypedLines {
 public:
  TypedLines()
      : ready_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
        resume_(CreateEventA(nullptr, FALSE, TRUE, nullptr)) {
    InitializeCriticalSection(&lock_);
    // Never joined: it may still be blocked reading when the host quits.
    CloseHandle(CreateThread(nullptr, 0, &TypedLines::Read, this, 0, nullptr));
  }

  // True once a line is there to take; false once input has ended.
  bool WaitPumpingMessages() {
    for (;;) {
      EnterCriticalSection(&lock_);
      const bool hasLine = line_.has_value();
      const bool ended = ended_;
      LeaveCriticalSection(&lock_);
      if (hasLine) return true;
      if (ended) return false;
      if (MsgWaitForMultipleObjects(1, &ready_, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) {
        continue;
      }
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }

  // Lets the reader take the next line. It reads one line at a time, only
  // after the last one has been answered, so that the console's echo of what
  // is typed never lands in the middle of the host's output.
  void ReadNext() { SetEvent(resume_); }

  bool Next(std::string& line) {
    EnterCriticalSection(&lock_);
    const bool hasLine = line_.has_value();
    if (hasLine) {
      line = std::move(*line_);
      line_.reset();
    }
    LeaveCriticalSection(&lock_);
    return hasLine;
  }

 private:
  static DWORD WINAPI Read(void* self) {
    auto& typed = *static_cast<TypedLines*>(self);
    std::string line;
    while (WaitForSingleObject(typed.resume_, INFINITE) == WAIT_OBJECT_0 &&
           std::getline(std::cin, line)) {
      typed.Push(std::move(line), false);
    }
    typed.Push({}, true);
    return 0;
  }

  void Push(std::string line, bool ended) {
    EnterCriticalSection(&lock_);
    if (ended) {
      ended_ = true;
    } else {
      line_ = std::move(line);
    }
    LeaveCriticalSection(&lock_);
    SetEvent(ready_);
  }

  HANDLE ready_;
  HANDLE resume_;
  CRITICAL_SECTION lock_;
  std::optional<std::string> line_;  // the reader waits until it is taken
  bool ended_ = false;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The console speaks UTF-8, and output keeps plain line feeds.
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);

  Options options;
  if (!ParseOptions(argc, argv, options)) return 0;
  if (options.dllPath.empty()) options.dllPath = DefaultDllPath();

  const HMODULE module = LoadLibraryW(options.dllPath.c_str());
  if (module == nullptr) {
    PrintError("cannot load " + Utf8Of(options.dllPath) + " (error " +
               std::to_string(GetLastError()) + ")\n");
    return 2;
  }
  const Plugin plugin(module);
  const auto initialize = plugin.Get<InitializeFn>("Initialize");
  const auto uninitialize = plugin.Get<UninitializeFn>("Uninitialize");
  const auto configure = plugin.Get<ConfigureFn>("Configure");
  const auto publishInfo = plugin.Get<PublishInfoFn>("PublishInfo");
  const auto parseCommand = plugin.Get<ParseCommandFn>("ParseCommand");
  if (!initialize || !uninitialize || !configure || !publishInfo || !parseCommand) {
    PrintError(Utf8Of(options.dllPath) + " is not a chat-command plug-in\n");
    FreeLibrary(module);
    return 2;
  }

  const HWND toastWindow = CreateToastWindow();
  initialize(options.hostVersion, 0, 0);
  Print("Host interface version " + std::to_string(options.hostVersion) +
        (options.hostVersion > 2 ? " (toasts on)\n" : " (toasts off)\n"));

  char name[64] = {};
  static HostCommandInfo info;
  publishInfo(name, &info, 0);
  PrintCommands(name, info.record);

  if (options.helpBox) ShowHelpBox(configure, options.headless);

  DWORD consoleMode = 0;
  const bool interactive =
      options.lines.empty() && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &consoleMode);
  if (interactive) PrintHostCommands();

  std::vector<char> result(kResultBufferSize);
  const auto handle = [&](const std::string& typed) {
    std::string line = typed;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) return true;
    if (line == "/quit") return false;
    if (line == "/help") {
      PrintHostCommands();
    } else if (line == "/commands") {
      PrintCommands(name, info.record);
    } else if (line == "/config") {
      ShowHelpBox(configure, options.headless);
    } else if (line.front() != '/') {
      Print("sends> " + line + "\n");
    } else {
      const host::ChatCommand command = host::SplitChatLine(host::Utf8ToWindows1252(line));
      if (parseCommand(command.word.c_str(), command.text.c_str(), 0, result.data()) == 1) {
        Print("sends> " + Windows1252ToUtf8(result.data()) + "\n");
      } else {
        Print(Windows1252ToUtf8(command.word) + " is not the plug-in's command\n");
      }
      PrintPendingToasts();
    }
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

  uninitialize();
  DestroyWindow(toastWindow);
  FreeLibrary(module);
  return 0;
}
