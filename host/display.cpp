#include "host/display.h"

#include <windows.h>

#include <cstring>

namespace kwirlax::host {

bool PlatformHasDisplay() {
  // Wine reads its graphics driver from this value; Windows has no such key.
  char driver[32] = {};
  DWORD size = sizeof driver - 1;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return true;
  }
  DWORD type = 0;
  const LONG read =
      RegQueryValueExA(key, "Graphics", nullptr, &type, reinterpret_cast<BYTE*>(driver), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ) return true;
  // The value may name several drivers, tried in turn; only "null" alone
  // draws nowhere. Wine writes it in lower case.
  return std::strcmp(driver, "null") != 0;
}

}  // namespace kwirlax::host
