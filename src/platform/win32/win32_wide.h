// Whole UTF-8 game texts as the std::wstring the W calls take, and back; window handles as the
// boundary's numbers.
#pragma once

#include <windows.h>

#include "platform/handles.h"

#include <string>

namespace platform::win32 {

inline std::wstring Widen(const char* text) {
  if (!text || !*text) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 1) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

inline std::string Narrow(const wchar_t* text) {
  if (!text || !*text) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(length - 1));
  return narrow;
}

// Handles are the window's own number: Windows keeps window handles within 32 bits so 32- and
// 64-bit programs can share them, so nothing needs a table.
inline WindowHandle HandleOf(HWND window) { return static_cast<WindowHandle>(HandleToULong(window)); }
inline HWND WindowOf(WindowHandle handle) { return static_cast<HWND>(LongToHandle(static_cast<LONG>(handle))); }

}  // namespace platform::win32
