// The host's entry points: each hands its work to the core and answers.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "host_api/host_interface.h"
#include "plugin/command.h"
#include "plugin/published.h"
#include "plugin/settings.h"
#include "runtime/system_code_page.h"
#include "toast/toast.h"

namespace {

// The host's interface version; 0 until Initialize, so no toasts before it.
std::atomic<std::uint32_t> HostVersion{0};

}  // namespace

extern "C" {

// Nothing to set up or clean up, for the process or for a thread.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

std::int32_t __stdcall Initialize(std::uint32_t hostVersion, std::uint32_t, std::uint32_t) {
  HostVersion.store(hostVersion, std::memory_order_relaxed);
  return 1;
}

void __stdcall Uninitialize() {}

// Both texts live in this frame: the box needs no memory of the process's,
// so a host that is out of it still gets the box, or 0 when it cannot be shown.
std::int32_t __stdcall Configure() {
  kwirlax::CodePage scratch;
  char text[kwirlax::kHelpTextCapacity];
  char title[kwirlax::kHelpTitleSize];
  kwirlax::HelpText(kwirlax::SystemCodePage(scratch), text);
  kwirlax::HelpTitle(title);
  return MessageBoxA(GetActiveWindow(), text, title, MB_OK);
}

std::int32_t __stdcall PublishInfo(char* nameBuffer, kwirlax::CommandInfoRecord* commands,
                                   std::uint32_t) {
  kwirlax::CopyDisplayName(nameBuffer);
  kwirlax::FillCommandInfo(*commands);
  return 1;
}

std::int32_t __stdcall ParseCommand(const char* word, const char* text, std::uint32_t,
                                    char* result) {
  kwirlax::CodePage scratch;
  const kwirlax::CommandOutcome outcome =
      kwirlax::HandleCommand(word, text, HostVersion.load(std::memory_order_relaxed), result,
                             kwirlax::kResultCapacity, kwirlax::SystemCodePage(scratch));
  if (outcome.toastMessage != nullptr) {
    DisplayToast(outcome.toastMessage, kwirlax::kToastTitle, kwirlax::kSiteUrl, 1);
  }
  return outcome.handled ? 1 : 0;
}

std::int32_t __stdcall ParseTag(std::uint32_t, std::uint32_t, std::uint32_t) { return 0; }

std::int32_t __stdcall ReceiveNotify(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  return 0;
}
}

// Each definition has exactly the type that hosts call it through.
static_assert(std::is_same_v<decltype(&Initialize), kwirlax::InitializeFn>);
static_assert(std::is_same_v<decltype(&Uninitialize), kwirlax::UninitializeFn>);
static_assert(std::is_same_v<decltype(&Configure), kwirlax::ConfigureFn>);
static_assert(std::is_same_v<decltype(&PublishInfo), kwirlax::PublishInfoFn>);
static_assert(std::is_same_v<decltype(&ParseCommand), kwirlax::ParseCommandFn>);
static_assert(std::is_same_v<decltype(&ParseTag), kwirlax::ParseTagFn>);
static_assert(std::is_same_v<decltype(&ReceiveNotify), kwirlax::ReceiveNotifyFn>);
