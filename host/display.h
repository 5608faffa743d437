// Whether the windows the host opens can be seen by anyone.
#pragma once

namespace kwirlax::host {

// False under Wine's null graphics driver, which keeps windows and their
// messages but draws them nowhere; true everywhere else.
bool PlatformHasDisplay();

}  // namespace kwirlax::host
