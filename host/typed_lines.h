// Lines typed on standard input, read on a thread of their own, so that the
// main thread keeps handling window messages as a host's UI thread does: a
// window of ours that stops answering would hold up every toast request.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kwirlax::host {

class TypedLines {
 public:
  TypedLines();
  TypedLines(const TypedLines&) = delete;
  TypedLines& operator=(const TypedLines&) = delete;

  // True once a line is there to take; false once input has ended.
  bool WaitPumpingMessages();

  // Lets the reader take the next line. It reads one line at a time, only
  // after the last one has been answered, so that the console's echo of what
  // is typed never lands in the middle of the host's output.
  void ReadNext();

  bool Next(std::string& line);

 private:
  static DWORD WINAPI Read(void* self);
  void Push(std::string line, bool ended);

  HANDLE ready_;
  HANDLE resume_;
  CRITICAL_SECTION lock_;
  std::optional<std::string> line_;  // the reader waits until it is taken
  bool ended_ = false;
};

}  // namespace kwirlax::host
