// What decides whether Windows XP SP3 and every later Windows load the DLL
// and the stand-in host, and how they are hardened: the versions and flags
// in their PE headers, and the functions they import, against the list of
// those that Windows XP exports.
#include "image.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "transform/ascii.h"
#include "windows_xp_imports.h"

namespace kwirlax::testing {
namespace {

constexpr char kAllowlistFile[] = "packaging/windows-xp-imports.txt";
constexpr const char* kImages[] = {kPluginFileName, "kwirlax-host.exe"};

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

// Windows XP's LoadLibrary does not set up the thread-local data of a DLL, and
// a host loads its plug-ins that way. The runtime's TLS directory may stay:
// its template holds only the runtime's own 4-byte start marker.
TEST(ImageHeaders, PluginHoldsNoThreadLocalDataThatXpLeavesUnset) {
  const MappedImage image(kPluginFileName);
  ASSERT_NE(image.module(), nullptr) << GetLastError();
  const IMAGE_DATA_DIRECTORY& dir =
      OptionalHeader(image.module()).DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
  if (dir.Size == 0) return;
  const auto& tls = *reinterpret_cast<const IMAGE_TLS_DIRECTORY32*>(ImageBase(image.module()) +
                                                                    dir.VirtualAddress);
  const DWORD bytes = tls.EndAddressOfRawData - tls.StartAddressOfRawData + tls.SizeOfZeroFill;
  EXPECT_LE(bytes, 4u) << bytes << " bytes of thread-local data, which XP leaves unset";
}

// The allowlist's entries, by DLL (in capitals) and function: the first
// Windows that has the function.
using Allowlist = std::map<std::pair<std::string, std::string>, std::string>;

Allowlist ParseAllowlist(const std::string& text) {
  Allowlist entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string dll, function, minimum;
    fields >> dll >> function >> std::ws;
    std::getline(fields, minimum);
    for (char& c : dll) c = AsciiToUpper(c);
    EXPECT_FALSE(function.empty() || minimum.empty()) << "incomplete entry: " << line;
    EXPECT_TRUE(entries.emplace(std::make_pair(dll, function), minimum).second)
        << "listed twice: " << line;
  }
  return entries;
}

TEST(WindowsXpImports, EveryEntryIsAnXpSystemFunction) {
  // GDI32 and ADVAPI32 for the stand-in host; PluginTest.ImportsOnlySystemDlls
  // holds the DLL to the other three.
  const std::set<std::string> systemDlls = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL",
                                            "ADVAPI32.DLL", "MSVCRT.DLL"};
  const std::set<std::string> upToXp = {"Windows NT 4.0", "Windows 2000",
                                        "Windows 2000 Professional", "Windows XP"};
  const Allowlist entries = ParseAllowlist(kWindowsXpImports);
  EXPECT_FALSE(entries.empty());
  for (const auto& [key, minimum] : entries) {
    EXPECT_EQ(systemDlls.count(key.first), 1u) << key.first << " " << key.second;
    EXPECT_EQ(upToXp.count(minimum), 1u)
        << key.first << " " << key.second << " needs " << minimum << ", later than Windows XP";
  }
}

TEST(WindowsXpImports, ImagesImportNothingElse) {
  const Allowlist allowed = ParseAllowlist(kWindowsXpImports);
  for (const char* file : kImages) {
    SCOPED_TRACE(file);
    const MappedImage image(file);
    ASSERT_NE(image.module(), nullptr) << GetLastError();
    const std::vector<ImportedFunction> imports = ImportedFunctions(image.module());
    EXPECT_FALSE(imports.empty());
    for (const ImportedFunction& import : imports) {
      EXPECT_EQ(allowed.count({import.dll, import.name}), 1u)
          << file << " imports " << import.dll << " " << import.name << ", which " << kAllowlistFile
          << " does not list";
    }
  }
}

}  // namespace
}  // namespace kwirlax::testing
