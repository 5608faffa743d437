/*
 * Follows the PE headers of a mapped 32-bit module to its export and import tables and copies out
 * the names found there. Addresses in these tables are offsets from the image base, so the path
 * from the DOS header to the NT headers, a data directory and its table adds ImageBase at each
 * step. The header references returned point into the image and last only while the module stays
 * loaded.
 */
#include "image.h"

#include "transform/ascii.h"

namespace kwirlax::testing {
namespace {

const IMAGE_IMPORT_DESCRIPTOR* FirstImportDescriptor(HMODULE module) {
  const IMAGE_DATA_DIRECTORY& dir =
      OptionalHeader(module).DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  return reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(ImageBase(module) + dir.VirtualAddress);
}

std::string DllName(HMODULE module, const IMAGE_IMPORT_DESCRIPTOR& descriptor) {
  std::string name = reinterpret_cast<const char*>(ImageBase(module) + descriptor.Name);
  // Import tables spell DLL names in either case; capitals let "user32.dll" match "USER32.DLL".
  for (char& c : name) c = AsciiToUpper(c);
  return name;
}

}  // namespace

const unsigned char* ImageBase(HMODULE module) {
  return reinterpret_cast<const unsigned char*>(module);
}

const IMAGE_NT_HEADERS32& NtHeaders(HMODULE module) {
  const unsigned char* base = ImageBase(module);
  return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

const IMAGE_OPTIONAL_HEADER32& OptionalHeader(HMODULE module) {
  return NtHeaders(module).OptionalHeader;
}

std::vector<std::string> ExportNames(HMODULE module) {
  const unsigned char* base = ImageBase(module);
  const IMAGE_DATA_DIRECTORY& dir =
      OptionalHeader(module).DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  std::vector<std::string> result;
  // NumberOfNames leaves out functions exported by ordinal alone, so they do not appear in the
  // result.
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    result.emplace_back(reinterpret_cast<const char*>(base + names[i]));
  }
  return result;
}

std::vector<std::string> ImportedDlls(HMODULE module) {
  std::vector<std::string> result;
  // The table stores no count: a descriptor of zeros ends it.
  for (auto* d = FirstImportDescriptor(module); d->Name != 0; ++d) {
    result.push_back(DllName(module, *d));
  }
  return result;
}

std::vector<ImportedFunction> ImportedFunctions(HMODULE module) {
  const unsigned char* base = ImageBase(module);
  std::vector<ImportedFunction> result;
  for (auto* d = FirstImportDescriptor(module); d->Name != 0; ++d) {
    const std::string dll = DllName(module, *d);
    // Without a lookup table the names are only in the address table, which
    // the loader has overwritten; our linker always writes one.
    if (d->OriginalFirstThunk == 0) {
      // The DLL still gets an entry, so a comparison with a list of expected functions shows it.
      result.push_back({dll, "(no lookup table)"});
      continue;
    }
    for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + d->OriginalFirstThunk);
         thunk->u1.AddressOfData != 0; ++thunk) {
      // The top bit marks an import by ordinal, with the number in the low 16 bits: 0x80000011
      // gives "#17".
      if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) {
        result.push_back({dll, "#" + std::to_string(IMAGE_ORDINAL32(thunk->u1.Ordinal))});
      } else {
        // Otherwise the value is the offset of a record that holds a 16-bit hint and then the
        // name.
        const auto* byName =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData);
        result.push_back({dll, reinterpret_cast<const char*>(byName->Name)});
      }
    }
  }
  return result;
}

}  // namespace kwirlax::testing
