// The boss record on boss stages: set-up, the fall and its explosions, the fade, and the shapes
// the bosses share. Each boss's own behaviour is its BossKind.
#include <cmath>

#include "game/boss_kinds.h"
#include "gfx/gfx.h"

// Maps a stage index to its boss by stageIndex / 5, clamped to the six kinds: index 4 (stage 5)
// gives 0, index 29 (stage 30) gives 5, and any index past 29 still gives the last boss.
const BossKind& BossOfStage(int stageIndex) {
  static const BossKind* const kBosses[] = {&kBossOfStage5,  &kBossOfStage10, &kBossOfStage15,
                                            &kBossOfStage20, &kBossOfStage25, &kBossOfStage30};
  const int boss = stageIndex / 5;
  return *kBosses[boss < 0 ? 0 : boss > 5 ? 5 : boss];
}

std::uint32_t BossShotTint() {
  // Only indices with stageIndex % 5 == 4 (stages 5, 10, …, 30) are boss stages, so every other
  // stage draws boss shot pictures untinted.
  if (gameRecord.stageIndex % 5 != 4) return 0xFFFFFF;
  return BossOfStage(gameRecord.stageIndex).shotTint;
}

// Clears the whole record first, so defeatTimer, attackTimer, angle and frame all start at 0; the
// boss kinds' Fly code relies on frame starting as spot 0 or phase 0. The start (448, 180) is the
// first waiting spot of stage 20's boss.
void SetUpBoss() {
  BossRecord& boss = gameRecord.boss;
  ClearRecords(&boss, 1);
  boss.x = 448;
  boss.y = 180;
  const BossKind& kind = BossOfStage(gameRecord.stageIndex);
  boss.picture = static_cast<std::int16_t>(kind.picture);
  // Both counters get the same starting value, so a maxHitPoints / hitPoints ratio begins at 1.
  boss.maxHitPoints = boss.hitPoints =
      static_cast<std::int16_t>(kind.hitPoints(gameRecord.gameMode, gameRecord.playerCount));
  boss.halfWidth = static_cast<std::int16_t>(PictureWidth(boss.picture) / 2);
}

bool BossAlive() { return gameRecord.boss.hitPoints >= 1; }

// While alive, the stage's boss kind moves it; once hitPoints drops below 1, defeatTimer drives
// the fall: explosions until frame 60, the stage-clear signal at exactly 60, then a 1 px per frame
// drift left.
void UpdateBoss() {
  BossRecord& boss = gameRecord.boss;
  if (BossAlive()) {
    BossOfStage(gameRecord.stageIndex).fly(boss);
    return;
  }
  ++boss.defeatTimer;
  if (boss.defeatTimer == 60) gameRecord.stageClearCounter = 1;
  const int w = PictureWidth(boss.picture);
  const int h = PictureHeight(boss.picture);
  if (boss.defeatTimer < 60 && boss.defeatTimer % 4 == 0) {
    // Explosion centres fall in the middle half of the picture: with w = 128 the offset is 32 +
    // 0..63. The guard avoids a modulo by zero when the picture is under 2 px wide.
    const int x = w / 4 + (w / 2 > 0 ? Rand() % (w / 2) : 0);
    const int y = h / 4 + (h / 2 > 0 ? Rand() % (h / 2) : 0);
    SpawnBigExplosion(boss.x + x - PictureWidth(PIC_BIGBAKU1) / 2, boss.y + y - PictureHeight(PIC_BIGBAKU1) / 2);
  }
  if (boss.defeatTimer > 60) boss.x -= 1;
}

void DrawBoss() {
  const BossRecord& boss = gameRecord.boss;
  if (boss.picture == 0) return;
  // After the fall, opacity drops 4 a frame from 255 at defeatTimer 60 to 0 by 124; the clamp
  // keeps later frames at 0.
  const int alpha = boss.defeatTimer < 60 ? gameRecord.fadeAlpha : 495 - 4 * boss.defeatTimer;
  BossOfStage(gameRecord.stageIndex).draw(boss, alpha < 0 ? 0 : alpha);
}

bool BossHitByShot(const PlayerShot& shot) { return BossOfStage(gameRecord.stageIndex).hitByShot(gameRecord.boss, shot); }

bool ShotHitsCircle(const PlayerShot& shot, double centreX, double centreY, double radius) {
  const int shotW = PictureWidth(shot.picture);
  const double shotRadius = PictureHeight(shot.picture) / 2;
  // The shot is a circle of half its height, swept horizontally from its previous centre to its
  // current one, so a fast shot cannot skip past a thin target.
  return SweptCircleHit(shot.prevX + shotW / 2, shot.x + shotW / 2, shot.y + shotRadius, shotRadius, centreX, centreY,
                        radius);
}

bool ShotHitsColumn(const PlayerShot& shot, double centreX, double top, double bottom, double radius) {
  const int shotW = PictureWidth(shot.picture);
  const double shotRadius = PictureHeight(shot.picture) / 2;
  const double shotY = shot.y + shotRadius;
  // Clamping to the segment's nearest y makes the target a capsule: a circle at each end joined by
  // a straight band.
  const double nearestY = shotY < top ? top : shotY > bottom ? bottom : shotY;
  return SweptCircleHit(shot.prevX + shotW / 2, shot.x + shotW / 2, shotY, shotRadius, centreX, nearestY, radius);
}

void TouchPlayersWithCircle(double centreX, double centreY, double radius) {
  for (int p = 0; p < gameRecord.playerCount; ++p) {
    PlayerRecord& player = gameRecord.players[p];
    if (player.damageTimer == 0 && PlayerTouches(player, centreX, centreY, radius)) DamagePlayer(player);
  }
}

double AngleToPlayer(int p, double x, double y) {
  const PlayerRecord& player = gameRecord.players[p];
  // Aims at the player's centre; y grows downwards, so a player below (x, y) gives a positive
  // angle.
  return std::atan2(player.y + PlayerHeight() / 2 - y, player.x + PlayerWidth() / 2 - x);
}
