// What the plug-in tells the host about itself: its name, its commands and
// the help box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kwirlax {

inline constexpr char kDisplayName[] = "ZaPpLeR";
inline constexpr std::size_t kPublishedCommandCount = 3;

// The host's record of published commands. The host owns it and may hold more
// ParameterHint slots and more after them; the plug-in knows only its own.
struct CommandInfoRecord {
  std::uint32_t CommandCount;
  char CommandDescription[50][128];
  char CommandName[50][128];
  char ParameterHint[kPublishedCommandCount][256];
};
static_assert(offsetof(CommandInfoRecord, CommandCount) == 0);
static_assert(offsetof(CommandInfoRecord, CommandDescription) == 4);
static_assert(offsetof(CommandInfoRecord, CommandName) == 6404);
static_assert(offsetof(CommandInfoRecord, ParameterHint) == 12804);

// Writes the name with its NUL and nothing more.
void CopyDisplayName(char* nameBuffer);

// Writes the count and the three entries, each text with one NUL; every other
// byte of the record keeps what the host put there.
void FillCommandInfo(CommandInfoRecord& record);

// The help box: eight lines joined by line feeds, examples computed by the
// very transforms that the commands use.
std::string HelpText();
std::string HelpTitle();

}  // namespace kwirlax
