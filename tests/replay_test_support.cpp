// Replays in tests: the fixture and the program's runs.
#include "replay_test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

ReplayTest::ReplayTest() : replays(scratch / kReplayFolder) {
  // The runs are flown and verified with the build's pictures, as the game's are.
  const std::filesystem::path pack = std::filesystem::path(SORVANI_DATA_DIR) / kPictureArchive;
  std::error_code failed;
  std::filesystem::copy_file(pack, scratch / kPictureArchive, std::filesystem::copy_options::overwrite_existing,
                             failed);
  EXPECT_FALSE(failed) << "needs the build's data pack: " << pack;
  for (std::uint32_t key : {std::uint32_t{'F'}, std::uint32_t{'H'}}) backend.input.SetVirtualKey(key, false);
  EnableReplayRecording(replays.string());
}

ReplayTest::~ReplayTest() { DisableReplayRecording(); }

std::vector<std::filesystem::path> ReplayTest::Replays() const {
  std::vector<std::filesystem::path> files;
  std::error_code missing;
  // A missing folder sets the error code instead of throwing, so the loop sees no entries and an
  // empty list is returned.
  for (const auto& entry : std::filesystem::directory_iterator(replays, missing)) {
    if (entry.path().extension() == kReplayExtension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

Replay ReplayTest::Read(const std::filesystem::path& file) const {
  const std::string bytes = ReadFileBytes(file);
  Replay replay{};
  // A parse failure is reported with the file's name, but the default-initialized replay is still
  // returned.
  EXPECT_EQ(ParseReplay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &replay),
            ReplayError::kNone)
      << file;
  return replay;
}

void ReplayTest::HoldInput(int player, const PlayerInput& input) {
  // Row 0 is player 1's keys and row 1 is player 2's, with columns in the order of held below; a 0
  // entry means no key, so player 2 has no pause, and player must be 0 or 1.
  static const std::uint32_t kKeys[2][6] = {
      {platform::VK_SPACE, platform::VK_ESCAPE, platform::VK_UP, platform::VK_DOWN, platform::VK_LEFT,
       platform::VK_RIGHT},
      {'X', 0, 'T', 'B', 'F', 'H'}};
  const bool held[6] = {input.shot, input.pause, input.up, input.down, input.left, input.right};
  for (int i = 0; i < 6; ++i) {
    if (kKeys[player][i] != 0) Hold(kKeys[player][i], held[i]);
  }
}

ReplayTest::Outcome ReplayTest::Tool(const std::string& command, const std::filesystem::path& file) const {
  const std::filesystem::path errors = scratch / "tool-stderr.txt";
  // The executable and the paths are single-quoted for the shell, and standard error goes to a
  // file because popen reads only standard output.
  const std::string line = std::string("'") + SORVANI_REPLAY_EXECUTABLE + "' " + command + " '" + file.string() +
                           "' 2>'" + errors.string() + "'";
  Outcome outcome;
  FILE* pipe = popen(line.c_str(), "r");
  // If the pipe cannot open, the outcome keeps exit code -1 and empty text.
  if (!pipe) return outcome;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
  const int status = pclose(pipe);
  // A child ended by a signal gives -1.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.err = ReadFileBytes(errors);
  return outcome;
}
