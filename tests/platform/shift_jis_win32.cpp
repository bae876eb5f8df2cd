// Shift-JIS back to UTF-8 through the system's code page 932, for reading the run log in tests.
// Before windows.h: its macros would rewrite the platform headers' result names.
#include "test_support.h"

#include <windows.h>

std::string ShiftJisToUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  int units = MultiByteToWideChar(932, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(932, 0, text.data(), length, wide.data(), units);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
  return out;
}
