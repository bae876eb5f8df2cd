// Replays in tests: the play fixture with the build's data pack and recording on, and
// sorvani-replay run as a program.
#pragma once

#include <string>
#include <vector>

#include "play_test_support.h"
#include "replay/replay.h"

class ReplayTest : public PlayTest {
 public:
  ReplayTest();
  ~ReplayTest() override;

  // The replays written so far, in name order.
  std::vector<std::filesystem::path> Replays() const;
  Replay Read(const std::filesystem::path& file) const;
  // The pause menu's choice, from a running stage: open it, move to the choice, decide.
  void ChooseInPauseMenu(int cursor) {
    HoldInput(0, PlayerInput{});
    Hold(platform::VK_ESCAPE);
    Step();
    Hold(platform::VK_ESCAPE, false);
    Step(35);
    for (int i = 0; i < cursor; ++i) {
      Hold(platform::VK_DOWN);
      Step();
      Hold(platform::VK_DOWN, false);
      Step();
    }
    Hold(platform::VK_SPACE);
    Step();
    Hold(platform::VK_SPACE, false);
    Step(30);
  }
  // Holds the keyboard-only keys of one player's input (player 2: X shot, T B F H).
  void HoldInput(int player, const PlayerInput& input);

  struct Outcome {
    int exitCode = -1;
    std::string out, err;
  };
  // sorvani-replay with the arguments, as the player would start it.
  Outcome Tool(const std::string& command, const std::filesystem::path& file) const;

  std::filesystem::path replays;
};
