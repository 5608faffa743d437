// The binary interface between a host and the plug-in DLL: the file name a
// host loads, and each export's name with the function-pointer type a host
// calls it through. The plug-in's own definitions are checked against these
// types when it is built, so a host that uses them calls what is there.
#pragma once

#include <cstdint>

namespace kwirlax {

struct CommandInfoRecord;

#define KWIRLAX_PLUGIN_FILE_NAME "KwIrLaX plugin.dll"
inline constexpr char kPluginFileName[] = KWIRLAX_PLUGIN_FILE_NAME;
inline constexpr wchar_t kPluginFileNameW[] = L"" KWIRLAX_PLUGIN_FILE_NAME;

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
  using Type = Fn;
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

}  // namespace kwirlax
