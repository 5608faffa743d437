// Reads a module's PE headers and tables where the loader laid them out in
// memory: the image of a loaded module, or of one mapped with
// DONT_RESOLVE_DLL_REFERENCES, whose code never runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kwirlax::testing {

const unsigned char* ImageBase(HMODULE module);
const IMAGE_NT_HEADERS32& NtHeaders(HMODULE module);
const IMAGE_OPTIONAL_HEADER32& OptionalHeader(HMODULE module);

// The names in the export table, in its order (sorted by name).
std::vector<std::string> ExportNames(HMODULE module);

// The DLLs named in the import table, in capitals.
std::vector<std::string> ImportedDlls(HMODULE module);

struct ImportedFunction {
  std::string dll;   // in capitals, as ImportedDlls gives it
  std::string name;  // "#N" for a function imported by ordinal N
};
// Every function in the import table, read from its lookup table, which keeps
// the names after the loader has filled in the addresses.
std::vector<ImportedFunction> ImportedFunctions(HMODULE module);

}  // namespace kwirlax::testing
