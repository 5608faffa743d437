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
#include <string>
#include <vector>

#include "harness.h"
#include "image.h"
#include "linker_map.h"
#include "runtime/stack_guard.h"

namespace kwirlax::testing {
namespace {

using runtime::kStackSmashedExitCode;
using runtime::kUnseededStackGuard;

struct Range {
  std::uint32_t start = 0, end = 0;  // relative to the image's base
};

struct Function {
  std::string name;  // as the map gives it, demangled
  Range code;
};

// What the tests need of a GNU ld map: the guard's place, and the code of
// each library of ours with the functions that the map names in it. Ours
// are the inputs that lie in the build folder: CMake hands the linker those
// by paths relative to it, and the toolchain's own by absolute paths. The
// image's own objects come as CMake links them, in "objects.a".
struct LinkerMap {
  bool read = false;
  std::uint32_t preferredBase = 0;
  std::uint32_t guard = 0;         // relative to the base
  std::uint32_t guardPointer = 0;  // of Clang's code, which reads the guard through it; 0: none
  std::map<std::string, std::vector<Function>> functions;  // by library path
};

LinkerMap ReadLinkerMap(const char* file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  LinkerMap result;
  std::smatch match;
  const std::regex base(R"(^ +0x([0-9a-f]+) +__image_base__ = )");
  const std::regex guard(R"(^ +0x([0-9a-f]+) +__stack_chk_guard$)");
  const std::regex guardPointer(R"(^ +0x([0-9a-f]+) +\.refptr\.___stack_chk_guard$)");
  const std::regex load(R"(^LOAD ([^/].*\.(a|o|obj))$)");  // not "dll stuff", ld's own
  // " .text  0xADDRESS  0xSIZE  folder/library.a(object.obj)", then each
  // global symbol in it: "  0xADDRESS  name". A function in a section of
  // its own is " .text$name", with the rest on that line or, for a long
  // name, on the next.
  const std::regex section(R"(^ \.text(\$\S*)? +0x([0-9a-f]+) +0x([0-9a-f]+) ([^(]+)(\(.*\))?$)");
  const std::regex sectionName(R"(^ \.text\$\S*$)");
  const std::regex sectionRest(R"(^ {16}0x([0-9a-f]+) +0x([0-9a-f]+) ([^(]+)(\(.*\))?$)");
  const std::regex symbol(R"(^ {16}0x([0-9a-f]+) {16}(\S.*)$)");
  bool haveBase = false, haveGuard = false;
  for (const std::string& line : lines) {
    if (std::regex_search(line, match, base)) {
      result.preferredBase = std::stoul(match[1], nullptr, 16);
      haveBase = true;
    } else if (std::regex_search(line, match, guard)) {
      result.guard = std::stoul(match[1], nullptr, 16);
      haveGuard = true;
    } else if (std::regex_search(line, match, guardPointer)) {
      result.guardPointer = std::stoul(match[1], nullptr, 16);
    } else if (std::regex_search(line, match, load)) {
      result.functions[match[1]];
    }
  }
  if (!haveBase || !haveGuard || result.guard < result.preferredBase) return result;
  result.guard -= result.preferredBase;
  if (result.guardPointer != 0) result.guardPointer -= result.preferredBase;
  std::vector<Function>* library = nullptr;  // of the section being read, when ours
  std::uint32_t sectionEnd = 0;
  bool named = false;  // the line before named a section alone
  for (const std::string& line : lines) {
    const bool placed = std::regex_search(line, match, section) ||
                        (named && std::regex_search(line, match, sectionRest));
    named = std::regex_search(line, sectionName);
    if (placed) {
      // The groups from the address on are the last four of either form.
      const std::size_t at = match.size() - 4;
      const auto found = result.functions.find(match[at + 2]);
      const std::uint32_t start = std::stoul(match[at], nullptr, 16);
      // An import stub's section is never placed.
      library = found != result.functions.end() && start >= result.preferredBase ? &found->second
                                                                                 : nullptr;
      sectionEnd = start + std::stoul(match[at + 1], nullptr, 16) - result.preferredBase;
    } else if (named) {
      library = nullptr;
    } else if (library != nullptr && std::regex_search(line, match, symbol)) {
      const std::uint32_t start = std::stoul(match[1], nullptr, 16) - result.preferredBase;
      // Each function ends where the next one of its section begins.
      if (!library->empty() && library->back().code.end == sectionEnd) {
        library->back().code.end = start;
      }
      library->push_back({match[2], {start, sectionEnd}});
    } else {
      library = nullptr;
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

// Whether the 4 bytes at code are the address of a place in the image. A
// program mapped as a DLL may keep the addresses of its preferred base.
bool NamesPlace(const unsigned char* code, HMODULE module, const LinkerMap& map,
                std::uint32_t place) {
  const std::uint32_t addresses[] = {
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ImageBase(module))) + place,
      map.preferredBase + place};
  return std::memcmp(code, &addresses[0], 4) == 0 || std::memcmp(code, &addresses[1], 4) == 0;
}

// How code reads the guard: GCC's code names the guard's address, on entry
// and on return; Clang's loads the pointer to it once and reads through that.
struct GuardReads {
  int direct = 0, throughPointer = 0;
  bool Check() const { return direct >= 2 || throughPointer >= 1; }
};
GuardReads GuardReferences(HMODULE module, const LinkerMap& map, const Range& range) {
  GuardReads reads;
  const unsigned char* code = ImageBase(module);
  for (std::uint32_t i = range.start; i + 4 <= range.end; ++i) {
    reads.direct += NamesPlace(code + i, module, map, map.guard);
    reads.throughPointer +=
        map.guardPointer != 0 && NamesPlace(code + i, module, map, map.guardPointer);
  }
  return reads;
}

// In each library of our code, a function that -fstack-protector-strong
// protects and plain -fstack-protector leaves alone: it holds no array of
// char, but an array of another type or a local whose address it hands on.
// Which one is written here; which libraries an image holds comes from its
// map. The guard's own code runs before the guard is seeded and after it is
// found broken, unprotected.
const std::map<std::string, const char*> kStrongOnlyFunctions = {
    // The choice of path: the features it reads, handed on by reference.
    {"libkwirlax_core.a", "kwirlax::detail::ChoosePath("},
    {"libkwirlax_host_text.a", "kwirlax::host::SplitChatLine("},
    {"libkwirlax_host_core.a", "kwirlax::host::PlacePopup("},  // a list's array of int
    {"libkwirlax_host_popups.a", "kwirlax::host::ToastPopups::WaitUntilAllClosed("},  // a MSG
    {"libkwirlax_stack_guard.a", nullptr},
};

struct Image {
  const char* file;
  const char* map;
  const char* ownStrongOnlyFunction;  // in its own objects, "objects.a"
};
const Image kHardenedImages[] = {
    {kPluginFileName, kPluginMapFile, "DisplayToastW@16"},  // a record of UTF-16 arrays
    {"kwirlax-host.exe", "kwirlax_host.map", "kwirlax::host::TypedLines::WaitPumpingMessages("},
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
    bool ownObjects = false;
    for (const auto& [library, functions] : map.functions) {
      SCOPED_TRACE(library);
      const std::string file = library.substr(library.find_last_of('/') + 1);
      const char* witness = image.ownStrongOnlyFunction;
      if (file == "objects.a") {
        ownObjects = true;
      } else {
        const auto named = kStrongOnlyFunctions.find(file);
        if (named == kStrongOnlyFunctions.end()) {
          ADD_FAILURE() << "a library of ours with no function named above to check";
          continue;
        }
        witness = named->second;
      }
      if (witness == nullptr) continue;
      int found = 0;
      for (const Function& function : functions) {
        if (function.name.rfind(witness, 0) != 0 || function.code.end == function.code.start) {
          continue;
        }
        ++found;
        EXPECT_TRUE(GuardReferences(module, map, function.code).Check())
            << function.name << " does not check the guard";
      }
      EXPECT_GT(found, 0) << "no function " << witness;
    }
    EXPECT_TRUE(ownObjects) << "the map lists none of the image's own objects";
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

// What a guard seeded from the system time alone would be, recomputed as
// anyone who knows the load's time and has read runtime/stack_guard.cpp
// would: its mixing of each 32-bit input, the time's low half first, then
// (when withProcessId) the process id, which any program on the machine can
// read too.
std::uint32_t MixedIn(std::uint32_t hash, std::uint32_t value) {
  hash ^= value;
  hash ^= hash >> 16;
  hash *= 0x7FEB352Du;
  hash ^= hash >> 15;
  hash *= 0x846CA68Bu;
  hash ^= hash >> 16;
  return hash;
}
std::uint32_t GuardFromTime(std::uint64_t ticks, bool withProcessId) {
  std::uint32_t guard = MixedIn(MixedIn(0, static_cast<std::uint32_t>(ticks)),
                                static_cast<std::uint32_t>(ticks >> 32));
  if (withProcessId) guard = MixedIn(guard, GetCurrentProcessId());
  return guard == kUnseededStackGuard ? ~guard : guard;
}

std::uint64_t SystemTimeTicks() {
  FILETIME time{};
  GetSystemTimeAsFileTime(&time);
  return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Whoever knows when the DLL was loaded, to the 100 ns tick around
// LoadLibrary, must not be able to recompute its guard from that time: the
// guard needs what differs within the same tick too.
TEST(StackProtector, TheDllsGuardDoesNotFollowFromTheTimeOfItsLoad) {
  const LinkerMap map = ReadLinkerMap(kHardenedImages[0].map);
  ASSERT_TRUE(map.read);
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE(load);
    ASSERT_EQ(GetModuleHandleA(kPluginFileName), nullptr) << "seeded before the window";
    const std::uint64_t first = SystemTimeTicks();
    const HMODULE module = LoadLibraryA(kPluginFileName);
    const std::uint64_t last = SystemTimeTicks();
    ASSERT_NE(module, nullptr) << GetLastError();
    const std::uint32_t guard = GuardOf(module, map);
    FreeLibrary(module);
    ASSERT_LE(first, last) << "the system time went back";
    for (std::uint64_t ticks = first; ticks <= last; ++ticks) {
      for (const bool withProcessId : {false, true}) {
        ASSERT_NE(GuardFromTime(ticks, withProcessId), guard)
            << std::hex << "the guard " << guard << " follows from the time " << ticks
            << (withProcessId ? " and the process id" : "") << ", " << std::dec << ticks - first
            << " ticks into a load of " << last - first;
      }
    }
  }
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
  // The same program, its stack written up to the end of an array or past
  // it: everything that the normal way out runs writes a line, its exit
  // handlers and the DLL that it loaded as the process lets it go.
  const Finished fits = RunOverrunProgram("fits");
  EXPECT_EQ(fits.exitCode, 0u) << std::hex << fits.exitCode;
  EXPECT_EQ(fits.output,
            "returned\r\nunwound\r\natexit handler ran\r\nstatic destructor ran\r\n"
            "dll detached\r\n");
  // After the overrun nothing of the process runs: no rest of the function,
  // no unwinding, no exit handler and no DLL notification.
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
