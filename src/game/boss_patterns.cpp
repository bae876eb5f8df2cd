// The attack pieces of the later bosses: speeds by mode, phases by life, fans, rings and walls.
#include "game/boss_patterns.h"

#include <cmath>

#include "gfx/gfx.h"

double BossShotSpeed(double trialSpeed) {
  if (gameRecord.gameMode == MODE_LUNATIC) return trialSpeed * 1.75;
  if (gameRecord.gameMode == MODE_EXTRA) return trialSpeed * 1.5;
  return trialSpeed;
}

int LifePhase(const BossRecord& boss, int firstPercent, int secondPercent) {
  const int life = boss.hitPoints * 100;
  if (secondPercent > 0 && life <= secondPercent * boss.maxHitPoints) return 2;
  return life <= firstPercent * boss.maxHitPoints ? 1 : 0;
}

int RunPhase(BossRecord& boss, const PhasePlan& plan) {
  const int phase = LifePhase(boss, plan.firstPercent, plan.secondPercent);
  if (phase != boss.phase) {
    boss.phase = static_cast<std::int16_t>(phase);
    boss.phaseFrames = 0;
  } else if (boss.phaseFrames < 32767) {
    ++boss.phaseFrames;
  }
  return phase;
}

bool PhaseHolding(const BossRecord& boss, const PhasePlan& plan) {
  if (boss.phaseFrames >= plan.leastFrames[boss.phase]) return false;
  BossRecord hit = boss;
  --hit.hitPoints;
  return hit.hitPoints < 1 || LifePhase(hit, plan.firstPercent, plan.secondPercent) != boss.phase;
}

int HoldingAlpha(const BossRecord& boss, const PhasePlan& plan, int alpha) {
  return boss.hitPoints > 0 && PhaseHolding(boss, plan) && (gameRecord.frameCounter / 3) % 2 == 0 ? alpha / 2 : alpha;
}

int SpawnShotAt(PictureId picture, double x, double y, double speed, double angle) {
  const int slot = SpawnEnemyShot(x, y, speed, angle);
  if (slot >= 0) gameRecord.enemyShots[slot].picture = static_cast<std::int16_t>(picture);
  return slot;
}

void FireFan(PictureId picture, double x, double y, double angle, int count, double spread, double speed) {
  const double first = angle - spread * (count - 1) / 2;
  for (int i = 0; i < count; ++i) SpawnShotAt(picture, x, y, speed, first + spread * i);
}

void FireFanAtPlayers(PictureId picture, double x, double y, int count, double spread, double speed) {
  // Shots fly from their top-left corner: aim that corner so the shot's centre meets the player.
  const double half = PictureWidth(picture) / 2;
  for (int p = 0; p < gameRecord.playerCount; ++p)
    FireFan(picture, x, y, AngleToPlayer(p, x + half, y + half), count, spread, speed);
}

void FireRing(PictureId picture, double x, double y, int count, double turn, double speed) {
  for (int i = 0; i < count; ++i) SpawnShotAt(picture, x, y, speed, turn + 2 * kBossPi * i / count);
}

int SpawnShotOf(PictureId picture, double centreX, double centreY, double speed, double angle) {
  return SpawnShotAt(picture, centreX - PictureWidth(picture) / 2, centreY - PictureHeight(picture) / 2, speed, angle);
}

void FireRingOf(PictureId picture, double centreX, double centreY, int count, double turn, double speed) {
  for (int i = 0; i < count; ++i) SpawnShotOf(picture, centreX, centreY, speed, turn + 2 * kBossPi * i / count);
}

void FireFanOfAtPlayers(PictureId picture, double centreX, double centreY, int count, double spread, double speed) {
  for (int p = 0; p < gameRecord.playerCount; ++p) {
    const double first = AngleToPlayer(p, centreX, centreY) - spread * (count - 1) / 2;
    for (int i = 0; i < count; ++i) SpawnShotOf(picture, centreX, centreY, speed, first + spread * i);
  }
}

void FireWall(PictureId picture, double x, int count, double spacing, int gapStart, int gapSize, double speed) {
  for (int i = 0; i < count; ++i) {
    if (i >= gapStart && i < gapStart + gapSize) continue;
    SpawnShotAt(picture, x, 8 + spacing * i, speed, kBossPi);
  }
}

namespace {

// Two players' ways are a shot narrower, a safe band of 23 px either side of the middle against
// 35: they open 30 px farther out, so two of them press as hard as one, and their far edge comes
// 6 px in to keep them within reach.
constexpr int kTwoWayNearer = 30, kTwoWayFarther = 6;

// Where a wall's way through starts for player p: its middle nearShift..farShift px above or below
// her row, whichever side fits the field, moved onto the shots' grid away from her row so it is
// never nearer than nearShift.
int WayThroughFor(PictureId picture, int p, int count, double spacing, int gapSize, int nearShift, int farShift) {
  const PlayerRecord& player = gameRecord.players[p];
  const double row = player.y + PlayerHeight() / 2;
  const double shift = nearShift + Rand() % (farShift - nearShift + 1);
  const double top = 8 + PictureHeight(picture) / 2.0;  // the first shot's centre
  const double bottom = top + spacing * (count - 1);
  double gapY = Rand() % 2 == 0 ? row - shift : row + shift;
  if (gapY < top + spacing) gapY = row + shift;
  if (gapY > bottom - spacing) gapY = row - shift;
  const double exact = (gapY - top) / spacing - (gapSize - 1) / 2.0;
  const int gapStart = static_cast<int>(gapY < row ? std::floor(exact) : std::ceil(exact));
  return gapStart < 0 ? 0 : gapStart > count - gapSize ? count - gapSize : gapStart;
}

}  // namespace

void FireWallAwayFrom(PictureId picture, int p, double x, int count, double spacing, int gapSize, int nearShift,
                      int farShift, double speed) {
  FireWall(picture, x, count, spacing, WayThroughFor(picture, p, count, spacing, gapSize, nearShift, farShift),
           gapSize, speed);
}

void FireWallAwayFromEach(PictureId picture, int first, double x, int count, double spacing, int gapSize,
                          int nearShift, int farShift, double speed) {
  if (gameRecord.playerCount < 2) {
    FireWallAwayFrom(picture, first, x, count, spacing, gapSize, nearShift, farShift, speed);
    return;
  }
  const int narrow = gapSize - 1;
  const int near = nearShift + kTwoWayNearer, far = farShift - kTwoWayFarther;
  const int a = WayThroughFor(picture, first, count, spacing, narrow, near, far);
  // Her sister's way must not open where she stands either.
  const double top = 8 + PictureHeight(picture) / 2.0;
  const double row = gameRecord.players[first].y + PlayerHeight() / 2;
  int b = 0;
  for (int tries = 0; tries < 3; ++tries) {
    b = WayThroughFor(picture, 1 - first, count, spacing, narrow, near, far);
    if (std::fabs(top + spacing * (b + (narrow - 1) / 2.0) - row) >= nearShift) break;
  }
  for (int i = 0; i < count; ++i) {
    if ((i >= a && i < a + narrow) || (i >= b && i < b + narrow)) continue;
    SpawnShotAt(picture, x, 8 + spacing * i, speed, kBossPi);
  }
}

double Approach(double value, double target, double step) {
  if (value < target - step) return value + step;
  if (value > target + step) return value - step;
  return target;
}
