// A program that stays until it is killed, for the tests of what ends the
// Wine tests' programs: kwirlax-lingering starts one more of itself
// (kwirlax-lingering child), which Wine gives a parent of its own, and both
// then wait for ever. Neither shows a window.
#include <windows.h>

#include <string>

int main(int argc, char**) {
  if (argc == 1) {
    char self[MAX_PATH] = {};
    if (GetModuleFileNameA(nullptr, self, sizeof self) == 0) return 1;
    std::string commandLine = std::string("\"") + self + "\" child";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      return 1;
    }
  }
  Sleep(INFINITE);
  return 0;
}
