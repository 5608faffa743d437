// The host's output: UTF-8 text, shown right on a console or in a pipe.
#pragma once

#include <string>

namespace kwirlax::host {

// The console speaks UTF-8 and output keeps plain line feeds.
void SetUpConsole();
void Print(const std::string& utf8);
void PrintError(const std::string& utf8);

}  // namespace kwirlax::host
