/*
 * Calls the plug-in's configure function to show its help box and, when headless, answers the box
 * itself. A hook on the current thread sees the box activate, prints its caption and text and
 * posts an OK. Both functions share the hook handle, which goes back to null once the call
 * returns.
 */
#include "host/help_box.h"

#include <windows.h>

#include <cstring>
#include <iterator>
#include <string>

#include "host/console.h"
#include "host/host_text.h"

namespace kwirlax::host {
namespace {

HHOOK helpBoxHook = nullptr;

LRESULT CALLBACK PrintAndCloseBox(int code, WPARAM wParam, LPARAM lParam) {
  const auto box = reinterpret_cast<HWND>(wParam);
  char windowClass[16] = {};
  if (code == HCBT_ACTIVATE && GetClassNameA(box, windowClass, sizeof windowClass) != 0 &&
      std::strcmp(windowClass, "#32770") == 0) {
    // Read as the box shows them: the system has read the plug-in's texts
    // through its code page.
    wchar_t caption[512] = {};
    wchar_t text[4096] = {};
    GetWindowTextW(box, caption, std::size(caption));
    GetDlgItemTextW(box, 0xFFFF, text, std::size(text));
    Print("+-- " + Utf8OfWide(caption) + " --\n");
    std::string body = Utf8OfWide(text);
    std::size_t start = 0;
    for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
      Print("| " + body.substr(start, end - start) + "\n");
    }
    // The text after the last line break: "A\nB" gives "| A" in the loop and "| B" here.
    Print("| " + body.substr(start) + "\n+-- [OK] (closed: no display)\n");
    // Posted, not sent, so that the box gets its OK from its own message loop after the activation
    // is done.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(helpBoxHook, code, wParam, lParam);
}

}  // namespace

void ShowHelpBox(ConfigureFn configure, bool headless) {
  if (headless) {
    helpBoxHook = SetWindowsHookExA(WH_CBT, &PrintAndCloseBox, nullptr, GetCurrentThreadId());
  }
  const std::int32_t result = configure();
  if (helpBoxHook != nullptr) UnhookWindowsHookEx(helpBoxHook);
  helpBoxHook = nullptr;
  if (!headless) Print("help box closed (" + std::to_string(result) + ")\n");
}

}  // namespace kwirlax::host
