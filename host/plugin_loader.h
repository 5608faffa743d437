// The plug-in as the host holds it: the loaded module, freed with this
// object, and every host entry point, all found when it is loaded.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "host_api/host_interface.h"

namespace kwirlax::host {

class LoadedPlugin {
 public:
  // Null, with the reason in error, when the file does not load or lacks
  // one of the entry points.
  static std::unique_ptr<LoadedPlugin> Load(const std::wstring& path, std::string& error);
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  const InitializeFn Initialize;
  const UninitializeFn Uninitialize;
  const ConfigureFn Configure;
  const PublishInfoFn PublishInfo;
  const ParseCommandFn ParseCommand;
  const ParseTagFn ParseTag;
  const ReceiveNotifyFn ReceiveNotify;

 private:
  explicit LoadedPlugin(HMODULE module);
  bool Complete() const;

  HMODULE module_;
};

// The plug-in's file beside the running program, as a host keeps them.
std::wstring PluginBesideProgram();

}  // namespace kwirlax::host
