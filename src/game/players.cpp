// The two players: input, movement, firing, damage, trail and drawing.
#include "game/play.h"
#include "gfx/gfx.h"
#include "input/input.h"
#include "replay/replay.h"
#include "sound/sound.h"

namespace {

// How each player's sprite leans this frame: 0 level, 1 down, 2 up.
int tilt[2] = {};

// Fills one PlayerInput from any query for a held key, so the shared keyboard and each player's
// own device follow the same rules: shot wins over pause, up over down and left over right, so the
// input never holds both of a pair.
template <typename Query>
void ReadOne(Query held, PlayerInput* input) {
  input->shot = held(INPUT_SHOT);
  input->pause = !input->shot && held(INPUT_PAUSE);
  input->up = held(INPUT_UP);
  input->down = !input->up && held(INPUT_DOWN);
  input->left = held(INPUT_LEFT);
  input->right = !input->left && held(INPUT_RIGHT);
}

// Polls this player's device once, then reads all six keys from that snapshot.
void ReadPlayer(int player, PlayerInput* input) {
  GetPlayerInput(player, INPUT_POLL);
  ReadOne([player](int code) { return GetPlayerInput(player, code); }, input);
}

// Tilt is reset on every call, so a frozen or idle player is drawn level; the speed weapon moves 8
// pixels a step, the others 4.
void MoveAndFire(int index, const PlayerInput& input) {
  PlayerRecord& player = gameRecord.players[index];
  tilt[index] = 0;
  // The player is frozen, and fireCooldown is kept, while the timer is 60 or more. DamagePlayer
  // sets 120, and the same frame's countdown makes it 119. The frozen checks then see 119 down to
  // 60, which is 60 frames, or 118, 116 … 60 for the speed weapon, which is 30.
  if (player.damageTimer >= 60) return;
  const int step = player.weapon == WEAPON_SPEED ? 8 : 4;
  const int w = PlayerWidth();
  const int h = PlayerHeight();
  // Each limit is tested before the step, so a player may end a little past it.
  if (input.up) {
    tilt[index] = 2;
    // With a step of 8, a player at y = 9 moves to 1, and one at y = 8 stays where she is.
    if (player.y >= 9) player.y -= step;
  } else if (input.down) {
    tilt[index] = 1;
    if (player.y < 472 - h) player.y += step;
  }
  if (input.left) {
    if (player.x >= 9) player.x -= step;
  } else if (input.right) {
    if (player.x < 632 - w) player.x += step;
  }

  // Letting go of shot zeroes the cooldown, so the next press fires the rapid weapon at once:
  // before is 0, and 0 ≤ 1.
  if (!input.shot) {
    player.fireCooldown = 0;
    return;
  }
  // Shots are tagged with a 1-based owner, 1 or 2, which PlayerHasShot also takes.
  const int owner = index + 1;
  // The shot starts at the sprite's right edge, centred vertically and 5 pixels lower. The
  // sprite's centre goes along as the second point.
  const double shotX = player.x + w - PictureWidth(PIZ_TAMA1);
  const double shotY = player.y + h / 2 - PictureHeight(PIZ_TAMA1) / 2 + 5;
  const double startX = player.x + w / 2;
  const double startY = player.y + h / 2;
  if (player.weapon == WEAPON_REN) {
    // After a shot the cooldown is 12. The calls then see before = 12 down to 2 without firing,
    // and fire on the twelfth call. That gives one shot every 12 frames while the key is held.
    const int before = player.fireCooldown--;
    if (before <= 1) {
      FirePlayerShot(false, shotX, shotY, startX, startY, owner);
      player.fireCooldown = 12;
    }
    return;
  }
  // The other weapons have at most one shot of this owner in flight, and a new one waits until it
  // is gone.
  if (PlayerHasShot(owner)) return;
  const bool piercing = player.weapon == WEAPON_KAN;
  // The muzzle flash starts only for the piercing weapon, and only when FirePlayerShot returned a
  // slot (non-negative).
  if (FirePlayerShot(piercing, shotX, shotY, startX, startY, owner) >= 0 && piercing) {
    player.muzzleX = static_cast<std::int16_t>(player.x);
    player.muzzleY = static_cast<std::int16_t>(player.y);
    player.muzzleTimer = 1;
  }
}

void DrawPlayer(int index) {
  PlayerRecord& player = gameRecord.players[index];
  const int alpha = gameRecord.fadeAlpha;
  // A hit player blinks; the muzzle flash advances only on the frames she shows.
  if (IsPaused() || (player.damageTimer & 2) == 0) {
    const int frame = (gameRecord.frameCounter / 2) % 4;
    // Each block of 4 animation frames is picked by weapon + 3 × player + 6 × tilt. For example,
    // weapon 1, second player, tilting up (2) gives 4 × (1 + 3 + 12) = 64 pictures after
    // PIC_SENRA_REN_1, plus the frame.
    const auto sprite = static_cast<PictureId>(PIC_SENRA_REN_1 + 4 * (player.weapon + 3 * index + 6 * tilt[index]) + frame);
    if (player.weapon == WEAPON_SPEED || IsClearing()) {
      // After-images at the trail points, the oldest faintest.
      for (int i = 0; i < kTrailLength; ++i) DrawPlay(sprite, player.trailX[i], player.trailY[i], alpha / (7 - i));
    }
    DrawPlay(sprite, player.x, player.y, alpha);
    // For t = 1..11 the flash is scaled by t/12. It is placed from the position saved when the
    // shot was fired, moving 2 pixels left and 5 up per step as it grows.
    if (player.weapon == WEAPON_KAN && player.muzzleTimer >= 1) {
      const int t = player.muzzleTimer;
      const float scale = static_cast<float>(t) / 12.0f;
      DrawPictureScaled(PIC_SHOTEFFECT, platform::Rect{0, 0, PictureWidth(PIC_SHOTEFFECT), PictureHeight(PIC_SHOTEFFECT)},
                        platform::Vector2{scale, scale}, static_cast<float>(player.muzzleX - 2 * t + 61),
                        static_cast<float>(player.muzzleY - 5 * t + 16), alpha);
      // Reaching 12 clears the timer and the saved position, which ends the flash.
      if (++player.muzzleTimer >= 12) player.muzzleTimer = player.muzzleX = player.muzzleY = 0;
    }
  }
  // The label shows while the timer runs from 119 down to 61. Its offset goes from 119/2 - 50 = 9
  // to 61/2 - 50 = -20, so it rises 29 pixels. Both labels are centred with PIC_MISS5's width.
  if (player.damageTimer >= 61 && player.damageTimer <= 119) {
    const PictureId label = player.weapon == WEAPON_SPEED ? PIC_MISS3 : PIC_MISS5;
    DrawPlay(label, player.x + PlayerWidth() / 2 - PictureWidth(PIC_MISS5) / 2, player.y + player.damageTimer / 2 - 50,
             alpha);
  }
  // A popup timer counts 1..39, showing picture t/2 after the player's first popup picture, which
  // is 0 to 19. Its alpha drops by 3 a frame, and DrawPlay clamps a negative alpha to 0. Reaching
  // 40 frees the slot.
  const PictureId popup = index == 0 ? PIC_GETITEM_A01 : PIC_GETITEM_B01;
  for (int i = 0; i < kPopupSlots; ++i) {
    std::int16_t& t = player.popupTimer[i];
    if (t < 1) continue;
    DrawPlay(static_cast<PictureId>(popup + t / 2), player.popupX[i], player.popupY[i], alpha - 3 * t);
    if (++t >= 40) t = 0;
  }
}

}  // namespace

// Both inputs are cleared first, so no key from the last frame remains. When the replay supplies
// player 1's input, no device is polled.
void ReadInput(PlayerInput inputs[2]) {
  inputs[0] = PlayerInput{};
  inputs[1] = PlayerInput{};
  if (ReplayedInput(0, &inputs[0])) return;
  // One player reads the shared input; in a two-player game the first player reads her own device,
  // and the second is read later in MoveAndFirePlayers.
  if (gameRecord.playerCount == 1) {
    GetInput(INPUT_POLL);
    ReadOne([](int code) { return GetInput(code); }, &inputs[0]);
  } else {
    ReadPlayer(0, &inputs[0]);
  }
}

void MoveAndFirePlayers(PlayerInput inputs[2]) {
  MoveAndFire(0, inputs[0]);
  // The second player shares the per-player snapshot, so it is read only now.
  if (gameRecord.playerCount == 2) {
    // A replayed input takes the place of the device here too.
    if (!ReplayedInput(1, &inputs[1])) ReadPlayer(1, &inputs[1]);
    MoveAndFire(1, inputs[1]);
  }
}

// The clock loses 180 frames for the speed weapon and 300 for the others, never going below 0. For
// example, 250 left minus 300 gives 0.
void DamagePlayer(PlayerRecord& player) {
  PlaySoundEffect(WAV_DAMAGE, 0);
  ++player.missCount;
  player.damageTimer = 120;
  const int penalty = player.weapon == WEAPON_SPEED ? 180 : 300;
  gameRecord.timeLeft = static_cast<std::int16_t>(gameRecord.timeLeft > penalty ? gameRecord.timeLeft - penalty : 0);
}

// Counting stops at 0, so the 8-bit timer never wraps around.
void CountDownDamageTimers() {
  for (int p = 0; p < gameRecord.playerCount; ++p) {
    PlayerRecord& player = gameRecord.players[p];
    const int step = player.weapon == WEAPON_SPEED ? 2 : 1;
    player.damageTimer = static_cast<std::uint8_t>(player.damageTimer > step ? player.damageTimer - step : 0);
  }
}

// The trail moves only when frameCounter / 2 is odd: on counts 2 and 3 of every 4. Index 0 is
// dropped as the oldest, and the current position goes in at the end. Both records move, even in a
// one-player game.
void PushTrails() {
  if ((gameRecord.frameCounter / 2) % 2 == 0) return;
  for (PlayerRecord& player : gameRecord.players) {
    for (int i = 0; i + 1 < kTrailLength; ++i) {
      player.trailX[i] = player.trailX[i + 1];
      player.trailY[i] = player.trailY[i + 1];
    }
    player.trailX[kTrailLength - 1] = player.x;
    player.trailY[kTrailLength - 1] = player.y;
  }
}

// The trail is filled with the start position, so after-images don't stretch back to last stage's
// spot. Stage index 20 starts 100 pixels further right.
void PlacePlayersForStage() {
  for (int p = 0; p < 2; ++p) {
    PlayerRecord& player = gameRecord.players[p];
    player.fireCooldown = 0;
    tilt[p] = 0;
    player.x = gameRecord.stageIndex == 20 ? 140 : 40;
    player.y = p == 0 ? 100 : 300;
    for (int i = 0; i < kTrailLength; ++i) {
      player.trailX[i] = player.x;
      player.trailY[i] = player.y;
    }
  }
}

void DrawPlayers() {
  for (int p = 0; p < gameRecord.playerCount; ++p) DrawPlayer(p);
}

// Each flag sits directly above its player, and only in a two-player game.
void DrawPlayerFlags(int alpha) {
  if (gameRecord.playerCount != 2) return;
  const PlayerRecord* players = gameRecord.players;
  DrawPlay(PIC_FLAG_1P, players[0].x, players[0].y - PictureHeight(PIC_FLAG_1P), alpha);
  DrawPlay(PIC_FLAG_2P, players[1].x, players[1].y - PictureHeight(PIC_FLAG_2P), alpha);
}
