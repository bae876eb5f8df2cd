// sorvani-replay's commands that need no window: info prints a replay, verify flies it again on
// the test backend.
#pragma once

#include <ostream>
#include <string>

#include "replay/replay.h"

// Exit codes: the run matches its trailer, it does not, the file cannot be used.
enum : int { kReplayMatches = 0, kReplayMismatch = 1, kReplayUnusable = 2 };

// Reads and checks the file; on a refusal says why on err ("FILE: not a replay") and is false.
bool LoadReplayFile(const std::string& path, Replay* replay, std::ostream& err);
// The header and the trailer, one field a line.
int ReplayInfo(const std::string& path, std::ostream& out, std::ostream& err);
// Flies the run with the data pack in dataFolder as fast as it goes and compares the result.
int ReplayVerify(const std::string& path, const std::string& dataFolder, std::ostream& out, std::ostream& err);
