// What decides whether Windows XP SP3 and every later Windows load the DLL
// and the stand-in host, and how they are hardened: the versions and flags
// in their PE headers, and the functions they import, against the list of
// those that Windows XP exports. And what the DLL carries: its own code
// alone, with nothing that runs when it is loaded but its entry point.
#include "image.h"

#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "linker_map.h"
#include "transform/ascii.h"
#include "windows_xp_imports.h"

namespace kwirlax::testing {
namespace {

constexpr char kAllowlistFile[] = "packaging/windows-xp-imports.txt";
constexpr char kHostFileName[] = "kwirlax-host.exe";
constexpr const char* kImages[] = {kPluginFileName, kHostFileName};

// An image as the loader maps it, without running its code or loading the
// DLLs that it imports.
class MappedImage {
 public:
  explicit MappedImage(const char* file)
      : module_(LoadLibraryExA(file, nullptr, DONT_RESOLVE_DLL_REFERENCES)) {}
  ~MappedImage() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  MappedImage(const MappedImage&) = delete;
  MappedImage& operator=(const MappedImage&) = delete;
  HMODULE module() const { return module_; }

 private:
  HMODULE module_;
};

// Versions as the loader compares them: major, then minor.
constexpr DWORD Version(WORD major, WORD minor) { return DWORD{major} << 16 | minor; }
constexpr DWORD kWindowsXp = Version(5, 1);

TEST(ImageHeaders, AskForNoWindowsAfterXpAndKeepAslrDepAndNoSeh) {
  for (const char* file : kImages) {
    SCOPED_TRACE(file);
    const MappedImage image(file);
    ASSERT_NE(image.module(), nullptr) << GetLastError();
    const IMAGE_NT_HEADERS32& headers = NtHeaders(image.module());
    EXPECT_EQ(headers.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(headers.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ((headers.FileHeader.Characteristics & IMAGE_FILE_DLL) != 0,
              std::string(file) == kPluginFileName);

    const IMAGE_OPTIONAL_HEADER32& optional = headers.OptionalHeader;
    EXPECT_LE(Version(optional.MajorOperatingSystemVersion, optional.MinorOperatingSystemVersion),
              kWindowsXp)
        << "operating system version " << optional.MajorOperatingSystemVersion << "."
        << optional.MinorOperatingSystemVersion << ", later than Windows XP's 5.1";
    EXPECT_LE(Version(optional.MajorSubsystemVersion, optional.MinorSubsystemVersion), kWindowsXp)
        << "subsystem version " << optional.MajorSubsystemVersion << "."
        << optional.MinorSubsystemVersion << ", later than Windows XP's 5.1";
    EXPECT_TRUE(optional.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE)
        << "no ASLR (DYNAMIC_BASE)";
    EXPECT_TRUE(optional.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT)
        << "no DEP (NX_COMPAT)";
    // No handler inside the image for an overwritten exception record to
    // point at: it has no table of safe handlers, for it registers none.
    EXPECT_TRUE(optional.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NO_SEH) << "no NO_SEH";
    // Without relocations the image cannot move, whatever the flag says.
    EXPECT_NE(optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u) << "no relocations";
  }
}

// Bytes that the DLL's file may take: raise it only with a line in
// CHANGELOG.md that says why the DLL grew.
constexpr LONGLONG kPluginFileBudget = 53248;

std::vector<std::string> SectionNames(HMODULE module) {
  const IMAGE_NT_HEADERS32& headers = NtHeaders(module);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&headers);
  std::vector<std::string> names;
  for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i, ++section) {
    const char* name = reinterpret_cast<const char*>(section->Name);
    names.emplace_back(name, strnlen(name, IMAGE_SIZEOF_SHORT_NAME));
  }
  return names;
}

// Nothing of a run-time: no TLS directory, whose callbacks the loader would
// run (and whose data Windows XP's LoadLibrary leaves unset), no .CRT section
// of start-up and shutdown calls, no static constructor or destructor, and
// the entry point is ours.
TEST(PluginImage, RunsNothingAtLoadButItsOwnEntryPoint) {
  const MappedImage image(kPluginFileName);
  ASSERT_NE(image.module(), nullptr) << GetLastError();
  const IMAGE_OPTIONAL_HEADER32& optional = OptionalHeader(image.module());
  const IMAGE_DATA_DIRECTORY& tls = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
  EXPECT_EQ(tls.VirtualAddress, 0u);
  EXPECT_EQ(tls.Size, 0u);
  for (const std::string& name : SectionNames(image.module())) {
    EXPECT_NE(name, ".CRT");
    EXPECT_NE(name, ".tls");
  }

  const std::string map = ReadMapFile(kPluginMapFile);
  ASSERT_FALSE(map.empty()) << "no " << kPluginMapFile;
  EXPECT_EQ(optional.AddressOfEntryPoint, SymbolOffset(map, "KwirlaxDllEntry@12").value_or(0));
  // Each list is a -1, the functions' addresses, and a 0.
  for (const char* list : {"___CTOR_LIST__", "___DTOR_LIST__"}) {
    const std::uint32_t address = SymbolOffset(map, list).value_or(0);
    ASSERT_NE(address, 0u) << list << " not in the map";
    const auto* words = reinterpret_cast<const std::uint32_t*>(ImageBase(image.module()) + address);
    EXPECT_EQ(words[0], 0xFFFFFFFFu) << list << ": the map does not fit the image";
    EXPECT_EQ(words[1], 0u) << list << " is not empty";
  }
}

// Nothing reads unwind tables in a DLL that has no exceptions.
TEST(PluginImage, CarriesNoUnwindTables) {
  const MappedImage image(kPluginFileName);
  ASSERT_NE(image.module(), nullptr) << GetLastError();
  for (const std::string& name : SectionNames(image.module())) {
    EXPECT_NE(name.rfind(".eh_fram", 0), 0u) << name;  // the name cut to 8 bytes
  }
}

TEST(PluginImage, FileKeepsWithinItsBudget) {
#ifndef KWIRLAX_STRIPPED_IMAGES
  GTEST_SKIP() << "the budget is for a Release build, which ships without symbols";
#endif
  WIN32_FILE_ATTRIBUTE_DATA file{};
  ASSERT_TRUE(GetFileAttributesExA(kPluginFileName, GetFileExInfoStandard, &file));
  const LONGLONG size = LONGLONG{file.nFileSizeHigh} << 32 | file.nFileSizeLow;
  EXPECT_LE(size, kPluginFileBudget) << "the DLL takes " << size << " bytes";
}

// Every object that the linker took, as its map names them: our own, and
// the import stubs of KERNEL32 and USER32; nothing of the C++ run-time, of
// libgcc or of the MinGW-w64 start-up and C run-time.
TEST(PluginLinkMap, NamesOnlyOurObjectsAndSystemImportStubs) {
  const std::string map = ReadMapFile(kPluginMapFile);
  ASSERT_FALSE(map.empty()) << "no " << kPluginMapFile;
  const std::set<std::string> allowedArchives = {
      "objects.a", "libkwirlax_core.a", "libkwirlax_stack_guard.a", "libkernel32.a", "libuser32.a"};
  // "folder/library.a(object)", wherever the map names one.
  const std::regex member(R"(([^\s()]+\.a)\(([^()\s]+)\))");
  std::set<std::string> members, foreign;
  for (auto it = std::sregex_iterator(map.begin(), map.end(), member); it != std::sregex_iterator();
       ++it) {
    const std::string path = (*it)[1];
    members.insert(it->str());
    if (allowedArchives.count(path.substr(path.find_last_of('/') + 1)) == 0) {
      foreign.insert(it->str());
    }
  }
  EXPECT_FALSE(members.empty()) << "no objects found in " << kPluginMapFile;
  for (const std::string& object : foreign) ADD_FAILURE() << "linked in: " << object;
  // Objects loaded on their own, as start-up files are ("LOAD .../crt2.o").
  const std::regex loaded(R"(\nLOAD ([^\r\n]+\.o(bj)?)\r?\n)");
  for (auto it = std::sregex_iterator(map.begin(), map.end(), loaded); it != std::sregex_iterator();
       ++it) {
    ADD_FAILURE() << "linked in: " << (*it)[1];
  }
}

// The allowlist's entries, by DLL (in capitals) and function: which image
// imports it, and the first Windows that has it.
struct AllowlistEntry {
  std::string image;  // plugin, host or both
  std::string minimum;
};
using Allowlist = std::map<std::pair<std::string, std::string>, AllowlistEntry>;

Allowlist ParseAllowlist(const std::string& text) {
  Allowlist entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string image, dll, function, minimum;
    fields >> image >> dll >> function >> std::ws;
    std::getline(fields, minimum);
    for (char& c : dll) c = AsciiToUpper(c);
    EXPECT_FALSE(function.empty() || minimum.empty()) << "incomplete entry: " << line;
    EXPECT_TRUE(image == "plugin" || image == "host" || image == "both")
        << "no image named plugin, host or both: " << line;
    EXPECT_TRUE(
        entries.emplace(std::make_pair(dll, function), AllowlistEntry{image, minimum}).second)
        << "listed twice: " << line;
  }
  return entries;
}

bool ImportedBy(const AllowlistEntry& entry, const std::string& image) {
  return entry.image == image || entry.image == "both";
}

TEST(WindowsXpImports, EveryEntryIsAnXpSystemFunction) {
  // GDI32, ADVAPI32 and msvcrt for the stand-in host alone.
  const std::set<std::string> pluginDlls = {"KERNEL32.DLL", "USER32.DLL"};
  const std::set<std::string> hostDlls = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "ADVAPI32.DLL",
                                          "MSVCRT.DLL"};
  const std::set<std::string> upToXp = {"Windows NT 4.0", "Windows 2000",
                                        "Windows 2000 Professional", "Windows XP"};
  const Allowlist entries = ParseAllowlist(kWindowsXpImports);
  EXPECT_FALSE(entries.empty());
  for (const auto& [key, entry] : entries) {
    const std::set<std::string>& dlls = ImportedBy(entry, "plugin") ? pluginDlls : hostDlls;
    EXPECT_EQ(dlls.count(key.first), 1u) << entry.image << " " << key.first << " " << key.second;
    EXPECT_EQ(upToXp.count(entry.minimum), 1u) << key.first << " " << key.second << " needs "
                                               << entry.minimum << ", later than Windows XP";
  }
}

std::set<std::pair<std::string, std::string>> Imports(const char* file) {
  const MappedImage image(file);
  EXPECT_NE(image.module(), nullptr) << file << ": " << GetLastError();
  std::set<std::pair<std::string, std::string>> imports;
  if (image.module() == nullptr) return imports;
  for (const ImportedFunction& import : ImportedFunctions(image.module())) {
    imports.emplace(import.dll, import.name);
  }
  return imports;
}

// The functions that the DLL's own code calls, and not one more: a run-time
// linked back in, or a new call, shows here.
TEST(WindowsXpImports, PluginImportsExactlyItsListedFunctions) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const auto& [key, entry] : ParseAllowlist(kWindowsXpImports)) {
    if (ImportedBy(entry, "plugin")) listed.insert(key);
  }
  const std::set<std::pair<std::string, std::string>> imports = Imports(kPluginFileName);
  for (const auto& import : imports) {
    EXPECT_EQ(listed.count(import), 1u)
        << kPluginFileName << " imports " << import.first << " " << import.second << ", which "
        << kAllowlistFile << " does not list as the plug-in's";
  }
  for (const auto& entry : listed) {
    EXPECT_EQ(imports.count(entry), 1u) << kAllowlistFile << " lists " << entry.first << " "
                                        << entry.second << ", which the plug-in does not import";
  }
}

TEST(WindowsXpImports, HostImportsNothingElse) {
  const Allowlist allowed = ParseAllowlist(kWindowsXpImports);
  const std::set<std::pair<std::string, std::string>> imports = Imports(kHostFileName);
  EXPECT_FALSE(imports.empty());
  for (const auto& import : imports) {
    const auto found = allowed.find(import);
    EXPECT_TRUE(found != allowed.end() && ImportedBy(found->second, "host"))
        << kHostFileName << " imports " << import.first << " " << import.second << ", which "
        << kAllowlistFile << " does not list as the host's";
  }
}

}  // namespace
}  // namespace kwirlax::testing
