// sorvani-replay watch: the recorded run in the game's own window.
#pragma once

#include <ostream>
#include <string>

// The folder the program runs from, where the game and its data pack are installed.
std::string ReplayProgramFolder();
// Plays the file with the player's settings until the run ends or Esc; a held Tab runs four
// frames per drawn one. Touches neither the settings nor the ranking. 0, or 2 when the file
// or the display cannot be used. Says on out how far it played and how many frames it drew.
int WatchReplay(const std::string& file, std::ostream& out, std::ostream& err);
