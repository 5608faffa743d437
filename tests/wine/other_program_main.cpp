// Another program for the toast tests and benchmarks (see other_program.h):
//   kwirlax-other-program answering N READY QUIT
//     N top-level windows that answer every message; once the event QUIT is
//     set, exits with the number of toast requests they were sent.
//   kwirlax-other-program hung 1 READY QUIT
//     one top-level window whose thread never reads its messages.
// Sets the event READY once its windows exist.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "toast/toast_record.h"

namespace {

UINT toastMessage = 0;
int toastsSent = 0;

LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The address in wParam belongs to another process: count, never read it.
  if (message == toastMessage) {
    ++toastsSent;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 255;
  const bool hung = std::strcmp(argv[1], "hung") == 0;
  const int windows = std::atoi(argv[2]);
  const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
  const HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
  if (ready == nullptr || quit == nullptr) return 254;

  toastMessage = RegisterWindowMessageA(kwirlax::kToastMessageName);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &Count;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KwirlaxOtherProgram";
  RegisterClassA(&windowClass);
  for (int i = 0; i < windows; ++i) {
    CreateWindowExA(0, windowClass.lpszClassName, hung ? "not responding" : "answering",
                    WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance,
                    nullptr);
  }
  SetEvent(ready);
  if (hung) {
    Sleep(INFINITE);  // never reads a message; the test ends this program
  }
  const auto handleWaiting = [] {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  };
  while (MsgWaitForMultipleObjects(1, &quit, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    handleWaiting();
  }
  // A request posted, or sent without waiting, before the test asked us to
  // quit is still in the queue: count it too.
  handleWaiting();
  return toastsSent;
}
