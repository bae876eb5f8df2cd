// Recording in the game: which runs leave a replay, what its header says, and a run longer than
// the buffer.
#include "replay_test_support.h"

namespace {

class ReplayRecordingTest : public ReplayTest {};

TEST_F(ReplayRecordingTest, ARunLeftForTheTitleLeavesOneReplayOfEveryFrame) {
  Start(1, WEAPON_SPEED);
  Hold(platform::VK_SPACE);
  Hold(platform::VK_UP);
  Step(199);
  Hold(platform::VK_SPACE, false);
  Hold(platform::VK_UP, false);
  EXPECT_TRUE(Replays().empty()) << "nothing is written while the run goes on";
  ChooseInPauseMenu(1);
  ASSERT_EQ(currentScene, TitleScene);

  const auto files = Replays();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].string(), LastReplayFile());
  EXPECT_NE(files[0].filename().string().find("_TRIAL_SPEED_"), std::string::npos) << files[0];
  const Replay run = Read(files[0]);
  EXPECT_EQ(run.header.entryType, 1);
  EXPECT_EQ(run.header.weapons[0], WEAPON_SPEED);
  EXPECT_EQ(run.header.dataHash, ReplayDataHash());
  // Start's first step, 199 held, and the pause up to the frame that leaves it: 1 + 35 + 2 + 1
  // to the decision, then 29 of fading out.
  EXPECT_EQ(run.recordedFrames, 1u + 199 + 68);
  EXPECT_EQ(run.result.frames, run.recordedFrames);
  EXPECT_EQ(run.result.score[0], gameRecord.players[0].score);
  EXPECT_EQ(run.spans[0].input[0], 0) << "the first frame ran before the keys were held";
  EXPECT_EQ(run.spans[1].input[0], REPLAY_SHOT | REPLAY_UP);
  EXPECT_EQ(run.spans[1].frames, 199);
  // Only the replay and nothing half-written beside it; the run was not ranked.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(replays), std::filesystem::directory_iterator()), 1);
}

TEST_F(ReplayRecordingTest, TheDemonstrationIsNotRecorded) {
  Start(3);
  Step(300);
  Hold(platform::VK_SPACE);
  Step();
  Hold(platform::VK_SPACE, false);
  ASSERT_EQ(currentScene, TitleScene);
  EXPECT_TRUE(Replays().empty());
}

TEST_F(ReplayRecordingTest, ALunaticRunKeepsItsModeAndVerifies) {
  Hold('L');
  Start(4, WEAPON_KAN);
  Hold('L', false);
  ASSERT_EQ(gameRecord.gameMode, MODE_LUNATIC);
  Hold(platform::VK_SPACE);
  Hold(platform::VK_DOWN);
  Step(300);
  Hold(platform::VK_SPACE, false);
  Hold(platform::VK_DOWN, false);
  ChooseInPauseMenu(1);
  ASSERT_EQ(Replays().size(), 1u);
  const Replay run = Read(Replays().front());
  EXPECT_EQ(run.header.gameMode, MODE_LUNATIC);
  EXPECT_EQ(run.header.lunatic, 1);
  EXPECT_NE(Replays().front().filename().string().find("_LUNATIC_KAN_"), std::string::npos);
  // The L key is not held now: the file decides the mode.
  const Outcome outcome = Tool("verify", Replays().front());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
}

TEST_F(ReplayRecordingTest, ARunLongerThanTheBufferStopsRecordingAndSaysSo) {
  EnableReplayRecording(replays.string(), 4);
  Start(1);
  for (int i = 0; i < 10; ++i) {
    Hold(platform::VK_UP, i % 2 == 0);
    Step(3);
  }
  Hold(platform::VK_UP, false);
  ChooseInPauseMenu(1);
  ASSERT_EQ(Replays().size(), 1u);
  const Replay run = Read(Replays().front());
  EXPECT_NE(run.header.flags & REPLAY_CUT_AT_LIMIT, 0);
  EXPECT_EQ(run.spans.size(), 4u);
  EXPECT_EQ(run.recordedFrames, 1u + 3 * 3);
  EXPECT_EQ(run.result.frames, 1u + 30 + 68) << "the trailer still counts the whole run";
  const Outcome verify = Tool("verify", Replays().front());
  EXPECT_EQ(verify.exitCode, 2);
  EXPECT_NE(verify.err.find("stopped at its limit"), std::string::npos) << verify.err;
}

TEST_F(ReplayRecordingTest, AReplayedRunRecordsToTheSameBytes) {
  Start(2, 0x0100);
  for (int i = 0; i < 900; ++i) {
    Hold(platform::VK_SPACE, i % 50 < 40);
    Hold('X', i % 30 < 20);
    Hold(platform::VK_DOWN, i % 200 < 70);
    Hold('T', i % 120 < 50);
    Step();
  }
  Hold(platform::VK_SPACE, false);
  Hold('X', false);
  Hold(platform::VK_DOWN, false);
  Hold('T', false);
  PlayScene(window, 2);  // ends as a go to start ends it
  const std::string original = ReadFileBytes(LastReplayFile());
  const Replay replay = Read(LastReplayFile());

  // Played back with the recorder still on, and ended the same way.
  ASSERT_TRUE(EnterReplayRun(window, replay));
  while (!ReplayPlaybackFinished() && ReplayPlaybackFrame() < replay.recordedFrames) Step();
  PlayScene(window, 2);
  EXPECT_TRUE(ReplayPlaybackFinished());
  EXPECT_EQ(Replays().size(), 2u);
  EXPECT_TRUE(ReadFileBytes(LastReplayFile()) == original) << "the replayed run recorded other bytes";
}

}  // namespace
