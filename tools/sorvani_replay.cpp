// sorvani-replay: watch a recorded run in the game's window, verify it without one, or print it.
#include <iostream>
#include <string>

#include "replay_commands.h"
#include "replay_watch.h"

namespace {

int Usage() {
  std::cerr << "usage: sorvani-replay watch FILE\n"
               "       sorvani-replay verify FILE\n"
               "       sorvani-replay info FILE\n";
  return kReplayUnusable;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  const std::string file = argv[2];
  if (command == "info") return ReplayInfo(file, std::cout, std::cerr);
  if (command == "verify") return ReplayVerify(file, ReplayProgramFolder(), std::cout, std::cerr);
  if (command == "watch") return WatchReplay(file, std::cout, std::cerr);
  return Usage();
}
