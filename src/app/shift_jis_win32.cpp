// UTF-8 to Shift-JIS through the system's own code page 932.
#include "app/shift_jis.h"

#include <windows.h>

std::string Utf8ToShiftJis(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    // One character at a time, so that a character outside the code page is one '?' however
    // many UTF-16 units it takes, and no best-fit look-alike stands in for it.
    std::size_t length = Utf8CharacterLength(utf8.data() + at, utf8.size() - at);
    wchar_t wide[2];
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + at, static_cast<int>(length), wide, 2);
    char bytes[4];
    BOOL usedDefault = FALSE;
    int count = units > 0 ? WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes, nullptr, &usedDefault) : 0;
    if (count > 0 && !usedDefault)
      out.append(bytes, static_cast<std::size_t>(count));
    else
      out.push_back('?');
    at += length;
  }
  return out;
}
