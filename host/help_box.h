// The plug-in's help box, shown through its Configure entry point.
#pragma once

#include "host_api/host_interface.h"

namespace kwirlax::host {

// Headless, nobody can press OK: the box is printed and closed at once.
void ShowHelpBox(ConfigureFn configure, bool headless);

}  // namespace kwirlax::host
