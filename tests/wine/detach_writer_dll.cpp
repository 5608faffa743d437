// A DLL that says when the process lets it go, for the stack overrun test
// (kwirlax-detach-writer.dll, beside the tests): on DLL_PROCESS_DETACH it
// writes "dll detached" to the process's standard output. A process that
// ends at once gives its DLLs no such notification.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) {
    constexpr char kText[] = "dll detached\r\n";  // a line as the C run-time ends it
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kText, sizeof kText - 1, &written, nullptr);
  }
  return TRUE;
}
