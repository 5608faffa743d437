// What the plug-in tells the host about itself: its name, its commands and
// the help box.
#pragma once

#include <string>

#include "host_api/host_interface.h"

namespace kwirlax {

inline constexpr char kDisplayName[] = "ZaPpLeR";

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
