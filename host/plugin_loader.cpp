/*
 * Loads the plug-in's DLL and looks up its entry points by name. Load builds the object around the
 * module first and then asks Complete whether each pointer was found, so a caller gets either a
 * fully usable plug-in or null with a reason. The pointers are valid only while the object lives,
 * since its destructor unloads the module.
 */
#include "host/plugin_loader.h"

#include "host/host_text.h"

namespace kwirlax::host {
namespace {

template <typename Fn>
Fn Find(HMODULE module, Export<Fn> entry) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, entry.name)));
}

}  // namespace

LoadedPlugin::LoadedPlugin(HMODULE module)
    : Initialize(Find(module, kInitialize)),
      Uninitialize(Find(module, kUninitialize)),
      Configure(Find(module, kConfigure)),
      PublishInfo(Find(module, kPublishInfo)),
      ParseCommand(Find(module, kParseCommand)),
      ParseTag(Find(module, kParseTag)),
      ReceiveNotify(Find(module, kReceiveNotify)),
      module_(module) {}

LoadedPlugin::~LoadedPlugin() { FreeLibrary(module_); }

bool LoadedPlugin::Complete() const {
  return Initialize && Uninitialize && Configure && PublishInfo && ParseCommand && ParseTag &&
         ReceiveNotify;
}

std::unique_ptr<LoadedPlugin> LoadedPlugin::Load(const std::wstring& path, std::string& error) {
  const HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    error = "cannot load " + Utf8OfWide(path) + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  // From here the object owns the module, so the early return below also frees it.
  std::unique_ptr<LoadedPlugin> plugin(new LoadedPlugin(module));
  if (!plugin->Complete()) {
    error = Utf8OfWide(path) + " is not a chat-command plug-in";
    return nullptr;
  }
  return plugin;
}

std::wstring PluginBesideProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  const std::size_t slash = dir.find_last_of(L"\\/");
  // The slash is kept: for a program at "C:\a\host.exe" the directory part is "C:\a\".
  return (slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1)) +
         kPluginFileNameW;
}

}  // namespace kwirlax::host
