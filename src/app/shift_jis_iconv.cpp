// UTF-8 to Shift-JIS through iconv.
#include "app/shift_jis.h"

#include <iconv.h>

#include <cerrno>

std::string Utf8ToShiftJis(const std::string& utf8) {
  // One converter, opened on first use and kept; if it could not be opened, the text goes out
  // unconverted.
  static iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return utf8;
  // The converter is shared between calls, so its state is reset before each string.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);

  std::string out;
  out.reserve(utf8.size());
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char buffer[256];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // E2BIG only means the 256-byte buffer filled: its bytes are already appended, and the loop
    // resumes where iconv stopped.
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // Unconvertible or broken input: one '?' for the character, then go on after it.
    std::size_t skip = Utf8CharacterLength(in, inLeft);
    in += skip;
    inLeft -= skip;
    out.push_back('?');
    // The converter is reset again after the skipped character.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}
