// sorvani-replay info and verify against runs the game recorded: a bot's runs verify to their
// own results, and every file that cannot be used is refused with its reason.
#include <cstring>
#include <fstream>
#include <functional>

#include "balance_run.h"
#include "replay_test_support.h"

namespace {

class ReplayToolTest : public ReplayTest {
 protected:
  // The bots fly until done() or the frames are up.
  void Fly(int frames, const std::function<bool()>& done = [] { return false; }) {
    for (int i = 0; i < frames && currentScene == PlayScene && !done(); ++i) {
      for (int p = 0; p < gameRecord.playerCount; ++p) HoldInput(p, bots[p].Decide());
      Step();
    }
  }
  // A one-player trial run of a few hundred frames, left through the pause menu to the title.
  std::filesystem::path RecordShortRun() {
    Start(1);
    Fly(400);
    ChooseInPauseMenu(1);
    EXPECT_EQ(currentScene, TitleScene);
    const auto files = Replays();
    return files.empty() ? std::filesystem::path() : files.back();
  }
  std::string Spoilt(const std::filesystem::path& file, const std::function<void(std::string&)>& spoil) {
    std::string bytes = ReadFileBytes(file);
    spoil(bytes);
    const std::filesystem::path spoilt = scratch / "spoilt.svreplay";
    std::ofstream(spoilt, std::ios::binary) << bytes;
    return spoilt.string();
  }

  balance::Bot bots[2] = {balance::Bot(0), balance::Bot(1)};
};

void Reseal(std::string& bytes) {
  const std::uint32_t crc = ReplayCrc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
}

TEST_F(ReplayToolTest, EveryRunOfABotVerifiesToItsOwnResult) {
  // Run 1: several stages, a pause, then go to start, which ends it and starts run 2.
  Start(1, WEAPON_REN);
  Fly(9000, [] { return gameRecord.stageIndex >= 3 && gameRecord.stageIntroTimer >= 180; });
  ASSERT_GE(gameRecord.stageIndex, 3) << "the bot should clear a few stages";
  const std::int32_t firstScore = gameRecord.players[0].score;
  ChooseInPauseMenu(2);
  ASSERT_EQ(currentScene, PlayScene);
  ASSERT_EQ(Replays().size(), 1u) << "go to start ends the first recording";

  // Run 2: a stage, then she flies into the enemies until hit, then the bot plays on to time up.
  Fly(3000, [] { return gameRecord.stageIndex >= 1 && gameRecord.stageIntroTimer >= 180; });
  for (int i = 0; i < 2000 && gameRecord.players[0].missCount == 0 && gameRecord.timeLeft > 0; ++i) {
    HoldInput(0, PlayerInput{false, false, gameRecord.players[0].y > 240, gameRecord.players[0].y < 200, false, true});
    Step();
  }
  ASSERT_GT(gameRecord.players[0].missCount, 0) << "flying into the stage should cost a hit";
  Fly(60000);
  ASSERT_EQ(currentScene, TitleScene) << "time up and the game-over display end the run";

  // Run 3: two players, left through the pause menu.
  Start(2, 0x0201);
  Fly(1500);
  ChooseInPauseMenu(1);
  ASSERT_EQ(currentScene, TitleScene);

  const auto files = Replays();
  ASSERT_EQ(files.size(), 3u);
  std::vector<Replay> runs;
  for (const auto& file : files) runs.push_back(Read(file));
  // Names sort by time; runs that ended within the same second got a suffix, so find them by content.
  const auto find = [&runs](int players, bool missed) -> int {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (runs[i].header.playerCount == players && (runs[i].result.misses[0] > 0) == missed) return static_cast<int>(i);
    }
    return -1;
  };
  const int first = find(1, false);
  const int second = find(1, true);
  const int third = find(2, false);
  ASSERT_TRUE(first >= 0 && second >= 0 && third >= 0);
  EXPECT_GE(runs[first].result.stagesCleared, 3);
  EXPECT_GE(runs[first].result.score[0], firstScore);
  EXPECT_LE(runs[second].result.timeLeft, -300) << "the second run ran out of time";
  EXPECT_EQ(runs[third].header.weapons[0], 1);
  EXPECT_EQ(runs[third].header.weapons[1], 2);
  EXPECT_GT(runs[third].result.score[1], 0) << "the second player's input was recorded";
  // The time-up run entered the empty ranking at the top; the others were never ranked.
  EXPECT_EQ(ReadFileBytes(replays / kReplayRankingIndex), files[second].filename().string() + "\tTRIAL\tREN\t1\n");

  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const Outcome outcome = Tool("verify", file);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find(": verified"), std::string::npos) << outcome.out;
    const Replay run = Read(file);
    EXPECT_NE(outcome.out.find(DescribeReplayResult(run.result, run.header.playerCount)), std::string::npos)
        << outcome.out;
  }
}

TEST_F(ReplayToolTest, InfoPrintsTheHeaderAndTheTrailer) {
  const std::filesystem::path file = RecordShortRun();
  const Replay run = Read(file);
  const Outcome outcome = Tool("info", file);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  for (const std::string& line :
       {std::string("format version: 1\n"), std::string("game version: 1,0,2,2\n"), std::string("mode: TRIAL\n"),
        std::string("entry type: 1 (one player)\n"), std::string("players: 1\n"), std::string("weapons: REN\n"),
        "score: " + std::to_string(run.result.score[0]) + "\n", "frames: " + std::to_string(run.result.frames) + "\n"}) {
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line << " in\n" << outcome.out;
  }
}

TEST_F(ReplayToolTest, RefusesAFileItCannotUseWithItsReason) {
  const std::filesystem::path file = RecordShortRun();
  ASSERT_FALSE(file.empty());
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"wrong magic", [](std::string& b) { b[1] = 'W'; }, "not a replay"},
      {"unknown version", [](std::string& b) { b[8] = 9; }, "format version this program does not know"},
      {"bad checksum", [](std::string& b) { b[b.size() - 10] ^= 4; }, "damaged"},
      {"cut short", [](std::string& b) { b.resize(b.size() - 7); }, "cut short"},
      {"other data pack", [](std::string& b) { b[34] ^= 1, Reseal(b); }, "recorded with another data pack"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string spoilt = Spoilt(file, test.spoil);
    for (const char* command : {"verify", "info"}) {
      const Outcome outcome = Tool(command, spoilt);
      // Info reads no data pack: the other pack's file is a good file to it.
      if (std::strcmp(test.what, "other data pack") == 0 && std::strcmp(command, "info") == 0) {
        EXPECT_EQ(outcome.exitCode, 0);
        continue;
      }
      EXPECT_EQ(outcome.exitCode, 2) << command << ": " << outcome.out;
      EXPECT_NE(outcome.err.find(test.message), std::string::npos) << command << ": " << outcome.err;
    }
  }
}

TEST_F(ReplayToolTest, AChangedResultNamesTheFieldsThatDiffer) {
  const std::filesystem::path file = RecordShortRun();
  ASSERT_FALSE(file.empty());
  const std::size_t trailer = ReadFileBytes(file).size() - kReplayTrailerSize;
  struct Case {
    std::size_t offset;  // into the trailer, a byte whose lowest bit flips
    const char* field;
  };
  for (const Case& test : {Case{0, "score (replayed "}, Case{8, "stages cleared"}, Case{10, "time left"},
                           Case{12, "misses (replayed"}}) {
    SCOPED_TRACE(test.field);
    const Outcome outcome = Tool("verify", Spoilt(file, [&](std::string& b) {
      b[trailer + test.offset] ^= 1;
      Reseal(b);
    }));
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.out.find(std::string("does not match its recording: ") + test.field), std::string::npos)
        << outcome.out;
  }
}

TEST_F(ReplayToolTest, AReplayFromAnotherPackIsRefusedEvenWithAGoodChecksum) {
  // The fixture's own archive: every picture at its test size, not the build's.
  WritePictureArchive(scratch / kPictureArchive);
  Start(1);
  Step(100);
  ChooseInPauseMenu(1);
  ASSERT_EQ(Replays().size(), 1u);
  const Outcome outcome = Tool("verify", Replays().front());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find("recorded with another data pack"), std::string::npos) << outcome.err;
}

}  // namespace
