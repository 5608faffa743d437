// The stack protector in our Windows images: their code checks a guard that
// their entry point seeds at load time, and a program whose stack is
// overrun ends at once. Where the guard and each object's code lie comes from
// the image's linker map, written beside it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "image.h"
#include "runtime/stack_guard.h"

namespace kwirlax::testing {
namespace {

using runtime::kStackSmashedExitCode;
using runtime::kUnseededStackGuard;

struct Range {
  std::uint32_t start = 0, size = 0;  // relative to the image's base
};

// What the tests need of a GNU ld map: the guard's place and where the code
// of each library lies. The image's own objects come as CMake links them,
// in "objects.a".
struct LinkerMap {
  bool read = false;
  std::uint32_t preferredBase = 0;
  std::uint32_t guard = 0;         // relative to the base
  std::uint32_t guardPointer = 0;  // where Clang's code reads the guard's address; 0: none
  std::map<std::string, std::vector<Range>> code;  // by library file name
};

LinkerMap ReadLinkerMap(const char* file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string map = text.str();
  LinkerMap result;
  std::smatch match;
  const std::regex base(R"(0x([0-9a-f]+) +__image_base__ = )");
  const std::regex guard(R"(\n +0x([0-9a-f]+) +__stack_chk_guard\r?\n)");
  if (!std::regex_search(map, match, base)) return result;
  result.preferredBase = std::stoul(match[1], nullptr, 16);
  if (!std::regex_search(map, match, guard)) return result;
  result.guard = std::stoul(match[1], nullptr, 16) - result.preferredBase;
  const std::regex guardPointer(R"(\n +0x([0-9a-f]+) +\.refptr\.___stack_chk_guard\r?\n)");
  if (std::regex_search(map, match, guardPointer)) {
    result.guardPointer = std::stoul(match[1], nullptr, 16) - result.preferredBase;
  }
  // " .text  0xADDRESS  0xSIZE  folder/library.a(object.obj)", the numbers
  // on a line of their own after a long section name.
  const std::regex section(R"(\n \.text\s+0x([0-9a-f]+)\s+0x([0-9a-f]+) ([^\r\n(]+)\()");
  for (auto it = std::sregex_iterator(map.begin(), map.end(), section);
       it != std::sregex_iterator(); ++it) {
    std::string library = (*it)[3];
    library = library.substr(library.find_last_of('/') + 1);
    const std::uint32_t start = std::stoul((*it)[1], nullptr, 16);
    if (start >= result.preferredBase) {  // not an import stub's, which is never placed
      result.code[library].push_back(
          {start - result.preferredBase,
           static_cast<std::uint32_t>(std::stoul((*it)[2], nullptr, 16))});
    }
  }
  result.read = true;
  return result;
}

std::uint32_t GuardOf(HMODULE module, const LinkerMap& map) {
  std::uint32_t value = 0;
  std::memcpy(&value, ImageBase(module) + map.guard, sizeof value);
  return value;
}

// The address of a place in the image, as its code names it: a program
// mapped as a DLL may keep the addresses of its preferred base.
bool NamesPlace(const unsigned char* code, HMODULE module, const LinkerMap& map,
                std::uint32_t place) {
  const std::uint32_t addresses[] = {
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ImageBase(module))) + place,
      map.preferredBase + place};
  return std::memcmp(code, &addresses[0], 4) == 0 || std::memcmp(code, &addresses[1], 4) == 0;
}

// How many times the code of a library names the guard's address, or with
// Clang the address of the pointer to it: in each protected function, on
// entry and on return.
int GuardReferences(HMODULE module, const LinkerMap& map, const std::string& library) {
  const auto found = map.code.find(library);
  if (found == map.code.end()) return -1;
  int references = 0;
  for (const Range& range : found->second) {
    const unsigned char* code = ImageBase(module) + range.start;
    for (std::uint32_t i = 0; i + 4 <= range.size; ++i) {
      references += NamesPlace(code + i, module, map, map.guard) ||
                    (map.guardPointer != 0 && NamesPlace(code + i, module, map, map.guardPointer));
    }
  }
  return references;
}

struct Image {
  const char* file;
  const char* map;
  std::vector<std::string> libraries;  // of our own code
};
const Image kHardenedImages[] = {
    {kPluginFileName, "kwirlax_plugin.map", {"objects.a", "libkwirlax_core.a"}},
    {"kwirlax-host.exe",
     "kwirlax_host.map",
     {"objects.a", "libkwirlax_host_core.a", "libkwirlax_host_popups.a"}},
};

TEST(StackProtector, OurCodeInBothImagesChecksTheGuard) {
  for (const Image& image : kHardenedImages) {
    SCOPED_TRACE(image.file);
    const LinkerMap map = ReadLinkerMap(image.map);
    ASSERT_TRUE(map.read) << "no guard in " << image.map;
    // Mapped without running its code: the guard as the file holds it.
    const HMODULE module = LoadLibraryExA(image.file, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(GuardOf(module, map), kUnseededStackGuard) << "the map does not fit the image";
    if (map.guardPointer != 0) {
      EXPECT_TRUE(NamesPlace(ImageBase(module) + map.guardPointer, module, map, map.guard))
          << "the pointer to the guard points elsewhere";
    }
    for (const std::string& library : image.libraries) {
      EXPECT_GT(GuardReferences(module, map, library), 0) << "nothing protected in " << library;
    }
    FreeLibrary(module);
  }
}

TEST(StackProtector, TheDllSeedsItsGuardAtEachLoad) {
  const LinkerMap map = ReadLinkerMap(kHardenedImages[0].map);
  ASSERT_TRUE(map.read);
  std::uint32_t guards[2] = {};
  for (std::uint32_t& guard : guards) {
    const HMODULE module = LoadLibraryA(kPluginFileName);
    ASSERT_NE(module, nullptr) << GetLastError();
    guard = GuardOf(module, map);
    FreeLibrary(module);
    ASSERT_EQ(GetModuleHandleA(kPluginFileName), nullptr);
    EXPECT_NE(guard, kUnseededStackGuard);
  }
  EXPECT_NE(guards[0], guards[1]);
}

// The exit code and everything that a program wrote to its output.
struct Finished {
  DWORD exitCode = 0;
  std::string output;
};

Finished RunOverrunProgram(const std::string& arguments) {
  constexpr char kFile[] = "kwirlax-stack-overrun.exe";  // beside the tests
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  Finished finished{0xFFFFFFFF, {}};
  if (!CreatePipe(&read, &write, &inheritable, 0)) return finished;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = write;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::string commandLine = std::string("\"") + kFile + "\" " + arguments;
  const bool started = CreateProcessA(kFile, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process) != 0;
  CloseHandle(write);
  if (started) {
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      finished.output.append(buffer, got);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &finished.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read);
  return finished;
}

TEST(StackProtector, AnOverrunEndsTheProgramAtOnce) {
  // Neither the rest of the function nor any unwinding runs.
  const Finished overrun = RunOverrunProgram("overrun");
  EXPECT_EQ(overrun.exitCode, kStackSmashedExitCode) << std::hex << overrun.exitCode;
  EXPECT_EQ(overrun.output, "");
}

TEST(StackProtector, EachProgramStartSeedsItsGuard) {
  const Finished first = RunOverrunProgram("guard");
  const Finished second = RunOverrunProgram("guard");
  ASSERT_EQ(first.exitCode, 0u);
  ASSERT_EQ(second.exitCode, 0u);
  char unseeded[16];
  std::snprintf(unseeded, sizeof unseeded, "%08x\n", static_cast<unsigned>(kUnseededStackGuard));
  EXPECT_NE(first.output, unseeded);
  EXPECT_NE(second.output, unseeded);
  EXPECT_NE(first.output, second.output);
}

}  // namespace
}  // namespace kwirlax::testing
