/*
 * Sends UTF-8 text to stdout or stderr, choosing the route on each call by what the standard
 * handle refers to.
 */
#include "host/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/host_text.h"

namespace kwirlax::host {
namespace {

// A console takes UTF-16; a pipe or file gets the UTF-8 bytes.
void Write(FILE* stream, DWORD handleId, const std::string& utf8) {
  const HANDLE handle = GetStdHandle(handleId);
  DWORD mode = 0;
  // Fails on a pipe or file, so the call itself is the test; the mode goes unused.
  if (GetConsoleMode(handle, &mode)) {
    const std::u16string text = Utf8ToUtf16(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  // Without this, piped text could wait in the stdio buffer.
  std::fflush(stream);
}

}  // namespace

void SetUpConsole() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  // In text mode the C runtime would write "\n" as "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void Print(const std::string& utf8) { Write(stdout, STD_OUTPUT_HANDLE, utf8); }
void PrintError(const std::string& utf8) { Write(stderr, STD_ERROR_HANDLE, utf8); }

}  // namespace kwirlax::host
