// The binary interface between a host and the plug-in DLL, as both sides see
// it: the file name a host loads, each export's name with the function-pointer
// type a host calls it through, the command record that PublishInfo fills, and
// the toast records with the registered message that carries them. The
// plug-in's own definitions are checked against these types when it is built,
// so a host that uses them calls what is there. Includes nothing of either side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_api/build_settings.h"

namespace kwirlax {

inline constexpr char kPluginFileName[] = KWIRLAX_PLUGIN_FILE_NAME;
inline constexpr wchar_t kPluginFileNameW[] = L"" KWIRLAX_PLUGIN_FILE_NAME;

// Bytes of the host's result buffer that ParseCommand may write, NUL included.
inline constexpr std::size_t kResultCapacity = KWIRLAX_RESULT_CAPACITY;
static_assert(kResultCapacity >= 1, "the result must have room for its NUL");

// Hosts before interface version 3 do not understand toast requests.
constexpr bool HostShowsToasts(std::uint32_t hostVersion) { return hostVersion > 2; }

// The commands that the plug-in publishes (the table in plugin/published.cpp,
// which checks this count), and the slots of the host's record for
// descriptions and names.
inline constexpr std::size_t kPublishedCommandCount = 3;
inline constexpr std::size_t kCommandSlots = 50;

// The host's record of published commands. The host owns it and may hold more
// ParameterHint slots and more after them; the plug-in knows only its own.
struct CommandInfoRecord {
  std::uint32_t CommandCount;
  char CommandDescription[kCommandSlots][128];
  char CommandName[kCommandSlots][128];
  char ParameterHint[kPublishedCommandCount][256];
};
static_assert(offsetof(CommandInfoRecord, CommandCount) == 0);
static_assert(offsetof(CommandInfoRecord, CommandDescription) == 4);
static_assert(offsetof(CommandInfoRecord, CommandName) == 6404);
static_assert(offsetof(CommandInfoRecord, ParameterHint) == 12804);

// The same record as a host allocates it, with a hint slot for every command
// slot: what a host reads back. The plug-in is handed its address as a
// CommandInfoRecord.
struct HostCommandInfoRecord {
  std::uint32_t CommandCount;
  char CommandDescription[kCommandSlots][128];
  char CommandName[kCommandSlots][128];
  char ParameterHint[kCommandSlots][256];
};
static_assert(offsetof(HostCommandInfoRecord, CommandDescription) ==
              offsetof(CommandInfoRecord, CommandDescription));
static_assert(offsetof(HostCommandInfoRecord, CommandName) ==
              offsetof(CommandInfoRecord, CommandName));
static_assert(offsetof(HostCommandInfoRecord, ParameterHint) ==
              offsetof(CommandInfoRecord, ParameterHint));

// The records behind a toast request. The host's window reads one of them
// through wParam while it handles the registered message; lParam says which.
inline constexpr char kToastMessageName[] = "MessengerPlus_DisplayToast";
inline constexpr std::uintptr_t kLParamOfToastRecord = 0;
inline constexpr std::uintptr_t kLParamOfToastRecordW = 1;

// Units of MessageText; the last one is always zero, so at most 255 are kept.
inline constexpr std::size_t kToastTextUnits = 256;
inline constexpr std::uint32_t kToastFlagSet = 0xFFFFFFFFu;

struct ToastRecord {
  const char* Title;
  const char* Message;  // always this record's own MessageText
  const char* Link;
  std::uint32_t Flag;      // 0 or kToastFlagSet
  std::uint32_t Reserved;  // no content defined; the plug-in clears it
  char MessageText[kToastTextUnits];
};

struct ToastRecordW {
  const void* Title;        // stored only; its encoding is the host's business
  const char16_t* Message;  // the caller's own, uncut message
  const void* Link;
  std::uint32_t Flag;
  std::uint32_t Reserved;
  char16_t MessageText[kToastTextUnits];
};

// The host reads these records byte for byte on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(ToastRecord) == 276);
static_assert(offsetof(ToastRecord, Title) == 0);
static_assert(offsetof(ToastRecord, Message) == 4);
static_assert(offsetof(ToastRecord, Link) == 8);
static_assert(offsetof(ToastRecord, Flag) == 12);
static_assert(offsetof(ToastRecord, Reserved) == 16);
static_assert(offsetof(ToastRecord, MessageText) == 20);
static_assert(sizeof(ToastRecordW) == 532);
static_assert(offsetof(ToastRecordW, Title) == 0);
static_assert(offsetof(ToastRecordW, Message) == 4);
static_assert(offsetof(ToastRecordW, Link) == 8);
static_assert(offsetof(ToastRecordW, Flag) == 12);
static_assert(offsetof(ToastRecordW, Reserved) == 16);
static_assert(offsetof(ToastRecordW, MessageText) == 20);
#endif

// The exports, on Windows; the core's native builds see the records alone.
#if defined(_WIN32)

// Every argument fills one 32-bit slot; the callee removes them.
using InitializeFn = std::int32_t(__stdcall*)(std::uint32_t hostVersion, std::uint32_t,
                                              std::uint32_t);
using UninitializeFn = void(__stdcall*)();
using ConfigureFn = std::int32_t(__stdcall*)();
using PublishInfoFn = std::int32_t(__stdcall*)(char* nameBuffer, CommandInfoRecord* commands,
                                               std::uint32_t);
using ParseCommandFn = std::int32_t(__stdcall*)(const char* word, const char* text, std::uint32_t,
                                                char* result);
using ParseTagFn = std::int32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t);
using ReceiveNotifyFn = std::int32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                                 std::uint32_t);
using DisplayToastFn = std::int32_t(__stdcall*)(const char* message, const char* title,
                                                const char* link, std::uint32_t flag);
using DisplayToastWFn = std::int32_t(__stdcall*)(const char16_t* message, const void* title,
                                                 const void* link, std::uint32_t flag);

// An export's name in the table, tied to the type it is called through.
template <typename Fn>
struct Export {
  const char* name;
};

inline constexpr Export<InitializeFn> kInitialize{"Initialize"};
inline constexpr Export<UninitializeFn> kUninitialize{"Uninitialize"};
inline constexpr Export<ConfigureFn> kConfigure{"Configure"};
inline constexpr Export<PublishInfoFn> kPublishInfo{"PublishInfo"};
inline constexpr Export<ParseCommandFn> kParseCommand{"ParseCommand"};
inline constexpr Export<ParseTagFn> kParseTag{"ParseTag"};
inline constexpr Export<ReceiveNotifyFn> kReceiveNotify{"ReceiveNotify"};
// The toast requests stand in the table under their decorated names.
inline constexpr Export<DisplayToastFn> kDisplayToast{"_DisplayToast@16"};
inline constexpr Export<DisplayToastWFn> kDisplayToastW{"_DisplayToastW@16"};

#endif

}  // namespace kwirlax
