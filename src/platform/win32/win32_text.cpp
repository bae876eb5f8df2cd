// The game's UTF-8 texts and the system's wide ones, converted into fixed buffers.
#include "platform/win32/win32_text.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace platform::win32 {

bool Utf8ToWide(const char* text, wchar_t* out, std::size_t outCount) {
  if (!out || outCount == 0) return false;
  out[0] = L'\0';
  if (!text) return false;
  const std::size_t length = std::strlen(text);
  if (length >= INT_MAX || outCount > INT_MAX) return false;
  int bytes = static_cast<int>(length);
  const int room = static_cast<int>(outCount) - 1;
  const int whole = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, bytes, nullptr, 0);
  if (bytes > 0 && whole == 0) return false;
  bool fits = whole <= room;
  // Back off one character at a time until the rest fits; UTF-8 continuation bytes are 10xxxxxx.
  while (!fits && bytes > 0) {
    do {
      --bytes;
    } while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80);
    if (MultiByteToWideChar(CP_UTF8, 0, text, bytes, nullptr, 0) <= room) break;
  }
  const int written = bytes > 0 ? MultiByteToWideChar(CP_UTF8, 0, text, bytes, out, room) : 0;
  out[written] = L'\0';
  return fits;
}

bool WideToUtf8(const wchar_t* text, char* out, std::size_t outSize) {
  if (!out || outSize == 0) return false;
  out[0] = '\0';
  if (!text) return false;
  const std::size_t length = std::wcslen(text);
  if (length >= INT_MAX || outSize > INT_MAX) return false;
  int units = static_cast<int>(length);
  const int room = static_cast<int>(outSize) - 1;
  const int whole = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
  bool fits = whole <= room;
  while (!fits && units > 0) {
    --units;
    // Never keep the first half of a surrogate pair without the second.
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF) --units;
    if (WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr) <= room) break;
  }
  const int written = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, text, units, out, room, nullptr, nullptr) : 0;
  out[written] = '\0';
  return fits;
}

}  // namespace platform::win32
