/*
 * Starts the other program with the names of two manual-reset events on its command line, and owns
 * its process handles. The constructor waits for the program to set the first event; Finish sets
 * the second and takes the exit code as the count. An empty process_ means nothing is left to end,
 * so Finish, Kill and the destructor can follow one another.
 */
#include "other_program.h"

#include <atomic>

namespace kwirlax::testing {
namespace {

// Event names unique to this process and launch.
std::string EventName(const char* what) {
  static std::atomic<int> launches{0};
  return std::string("kwirlax-other-") + what + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++launches);
}

}  // namespace

OtherProgram OtherProgram::Answering(int windows) {
  return OtherProgram("answering " + std::to_string(windows));
}

OtherProgram OtherProgram::Hung() { return OtherProgram("hung 1"); }

OtherProgram::OtherProgram(const std::string& arguments) {
  const std::string readyName = EventName("ready");
  const std::string quitName = EventName("quit");
  const HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
  quit_ = CreateEventA(nullptr, TRUE, FALSE, quitName.c_str());
  std::string commandLine =
      std::string("\"") + kOtherProgramFile + "\" " + arguments + " " + readyName + " " + quitName;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (CreateProcessA(kOtherProgramFile, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, &startup, &process_)) {
    // Waiting on the process as well ends the wait early if the program exits before it is ready;
    // only index 0, the event, counts as ready.
    const HANDLE waits[] = {ready, process_.hProcess};
    ready_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
  }
  CloseHandle(ready);
}

OtherProgram::OtherProgram(OtherProgram&& other) noexcept
    : process_(other.process_), quit_(other.quit_), ready_(other.ready_) {
  // Emptied so that the source's destructor neither ends the program nor closes handles now held
  // here.
  other.process_ = {};
  other.quit_ = nullptr;
}

OtherProgram::~OtherProgram() {
  Kill();
  if (quit_ != nullptr) CloseHandle(quit_);
}

int OtherProgram::Finish() {
  if (process_.hProcess == nullptr) return -1;
  SetEvent(quit_);
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process_.hProcess, 30000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process_.hProcess, &code);
  // Comes after the exit code is read, since it closes the handle.
  Kill();
  return ended ? static_cast<int>(code) : -1;
}

void OtherProgram::Kill() {
  if (process_.hProcess == nullptr) return;
  TerminateProcess(process_.hProcess, 0xDEAD);
  // TerminateProcess only starts the ending, so wait for it.
  WaitForSingleObject(process_.hProcess, 30000);
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  process_ = {};
}

}  // namespace kwirlax::testing
