// UTF-8 to Shift-JIS (code page 932) for the text that leaves the program in that code page.
#pragma once

#include <cstddef>
#include <string>

// Characters that code page 932 cannot hold become '?'.
std::string Utf8ToShiftJis(const std::string& utf8);

// Bytes of the UTF-8 character at the front; 1 for a byte that starts no well-formed character.
std::size_t Utf8CharacterLength(const char* text, std::size_t left);
