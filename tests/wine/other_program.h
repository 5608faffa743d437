// Another program on the same desktop as the test, started as a real process
// of its own (kwirlax-other-program.exe, beside the tests):
// - answering: top-level windows that handle every message and count the toast
//   requests they are sent;
// - hung: one top-level window whose thread never reads its messages, as a
//   program that the desktop shows as not responding.
#pragma once

#include <windows.h>

#include <string>

namespace kwirlax::testing {

inline constexpr char kOtherProgramFile[] = "kwirlax-other-program.exe";

class OtherProgram {
 public:
  static OtherProgram Answering(int windows);
  static OtherProgram Hung();

  OtherProgram(OtherProgram&& other) noexcept;
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  OtherProgram& operator=(OtherProgram&&) = delete;
  ~OtherProgram();  // ends the program if it still runs

  // True once its windows exist (the program reports that itself).
  bool ready() const { return ready_; }

  // Asks an answering program to quit and gives how many toast requests its
  // windows were sent, or -1 when it did not end by itself.
  int Finish();

  // Ends the program at once; a send that waits on one of its windows then
  // returns, since the window is gone.
  void Kill();

 private:
  explicit OtherProgram(const std::string& arguments);

  PROCESS_INFORMATION process_{};
  HANDLE quit_ = nullptr;
  bool ready_ = false;
};

}  // namespace kwirlax::testing
