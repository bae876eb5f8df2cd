// Registry service on Win32: the A calls, so names and strings are the bytes the game stores,
// and a short buffer is refused whole instead of half filled.
#include "platform/win32/win32_registry.h"

namespace platform::win32 {

namespace {

constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

}  // namespace

Win32Registry::~Win32Registry() {
  for (HKEY key : keys_) {
    if (key) RegCloseKey(key);
  }
}

LSTATUS Win32Registry::OpenKey(const char* path, RegistryKey* out) {
  if (!path || !out) return ERROR_INVALID_PARAMETER;
  HKEY native = nullptr;
  const LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, kAccess, &native);
  if (status != ERROR_SUCCESS) return status;
  *out = Keep(native);
  return ERROR_SUCCESS;
}

LSTATUS Win32Registry::CreateKey(const char* path, RegistryKey* out) {
  if (!path || !out) return ERROR_INVALID_PARAMETER;
  HKEY native = nullptr;
  const LONG status =
      RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &native, nullptr);
  if (status != ERROR_SUCCESS) return status;
  *out = Keep(native);
  return ERROR_SUCCESS;
}

LSTATUS Win32Registry::CloseKey(RegistryKey key) {
  HKEY native = Native(key);
  if (!native) return ERROR_INVALID_HANDLE;
  keys_[key - 1] = nullptr;
  return RegCloseKey(native);
}

LSTATUS Win32Registry::QueryValue(RegistryKey key, const char* name, std::uint32_t* type, void* data,
                                  std::uint32_t* size) {
  HKEY native = Native(key);
  if (!native) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  DWORD storedType = REG_NONE;
  DWORD storedSize = 0;
  LONG status = RegQueryValueExA(native, name, nullptr, &storedType, nullptr, &storedSize);
  if (status != ERROR_SUCCESS) return status;
  if (data) {
    // The size asked first can be larger than the answer (strings are kept in UTF-16), so the
    // value is read whole into a buffer of that size and its true size decides.
    std::vector<BYTE> whole(storedSize + 1);
    DWORD wholeSize = storedSize;
    status = RegQueryValueExA(native, name, nullptr, &storedType, whole.data(), &wholeSize);
    if (status != ERROR_SUCCESS) return status;
    storedSize = wholeSize;
    if (storedSize > *size) {
      *size = storedSize;
      return ERROR_MORE_DATA;
    }
    std::copy(whole.begin(), whole.begin() + storedSize, static_cast<BYTE*>(data));
  }
  if (type) *type = storedType;
  if (size) *size = storedSize;
  return ERROR_SUCCESS;
}

LSTATUS Win32Registry::SetValue(RegistryKey key, const char* name, std::uint32_t type, const void* data,
                                std::uint32_t size) {
  HKEY native = Native(key);
  if (!native) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  return RegSetValueExA(native, name, 0, type, static_cast<const BYTE*>(data), size);
}

RegistryKey Win32Registry::Keep(HKEY native) {
  for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
    if (!keys_[slot]) {
      keys_[slot] = native;
      return static_cast<RegistryKey>(slot + 1);
    }
  }
  keys_.push_back(native);
  return static_cast<RegistryKey>(keys_.size());
}

HKEY Win32Registry::Native(RegistryKey key) const {
  return key != kNoKey && key <= keys_.size() ? keys_[key - 1] : nullptr;
}

}  // namespace platform::win32
