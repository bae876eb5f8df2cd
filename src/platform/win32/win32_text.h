// The game's UTF-8 texts and the system's wide ones.
#pragma once

#include <cstddef>

namespace platform::win32 {

// Always terminated; cut short at a whole character when the room runs out. False for text
// that is not UTF-8 or does not fit.
bool Utf8ToWide(const char* text, wchar_t* out, std::size_t outCount);
bool WideToUtf8(const wchar_t* text, char* out, std::size_t outSize);

}  // namespace platform::win32
