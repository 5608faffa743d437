/*
 * Passes lines from a reader thread to the main thread through a single slot, line_, guarded by
 * lock_. ready_ wakes the waiter after a push, and resume_ permits one more read. The caller's
 * round is WaitPumpingMessages, Next, then ReadNext once the line is answered.
 */
#include "host/typed_lines.h"

#include <iostream>

namespace kwirlax::host {

// Both events reset themselves on a wake; resume_ starts set, so the first line is read without a
// ReadNext.
TypedLines::TypedLines()
    : ready_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      resume_(CreateEventA(nullptr, FALSE, TRUE, nullptr)) {
  InitializeCriticalSection(&lock_);
  // Never joined: it may still be blocked reading when the host quits.
  CloseHandle(CreateThread(nullptr, 0, &TypedLines::Read, this, 0, nullptr));
}

bool TypedLines::WaitPumpingMessages() {
  for (;;) {
    EnterCriticalSection(&lock_);
    const bool hasLine = line_.has_value();
    const bool ended = ended_;
    LeaveCriticalSection(&lock_);
    // Tested before ended, so a line still in the slot is not lost when input ends.
    if (hasLine) return true;
    if (ended) return false;
    if (MsgWaitForMultipleObjects(1, &ready_, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) {
      continue;
    }
    MSG message;
    // Empties the whole queue, because the wait above does not wake again for messages that an
    // earlier look left there.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

void TypedLines::ReadNext() { SetEvent(resume_); }

bool TypedLines::Next(std::string& line) {
  EnterCriticalSection(&lock_);
  const bool hasLine = line_.has_value();
  if (hasLine) {
    line = std::move(*line_);
    // A moved-from optional still holds a value; without the reset the same slot would count as a
    // new line.
    line_.reset();
  }
  LeaveCriticalSection(&lock_);
  return hasLine;
}

DWORD WINAPI TypedLines::Read(void* self) {
  auto& typed = *static_cast<TypedLines*>(self);
  std::string line;
  while (WaitForSingleObject(typed.resume_, INFINITE) == WAIT_OBJECT_0 &&
         std::getline(std::cin, line)) {
    typed.Push(std::move(line), false);
  }
  typed.Push({}, true);
  return 0;
}

void TypedLines::Push(std::string line, bool ended) {
  EnterCriticalSection(&lock_);
  if (ended) {
    ended_ = true;
  } else {
    line_ = std::move(line);
  }
  LeaveCriticalSection(&lock_);
  SetEvent(ready_);
}

}  // namespace kwirlax::host
