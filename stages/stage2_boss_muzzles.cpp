// The six gun muzzles of the stage 2 boss body: the barrage of phase 1,
// the fan volley of phase 2 and the fire before a slam's dive. Timers are
// tested for equality, so an interrupted state fires nothing more.
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "enemies/enemy_bullets.h"
#include "stages/stage2_objects.h"

namespace {

struct Muzzle {
    double x, y;
};

Muzzle MuzzleOf(const CMover* b, int i) {
    return {b->x + kStage2BossMuzzles[i].dx, b->y + kStage2BossMuzzles[i].dy};
}

double Aim(Muzzle m) { return AngleToShip(m.x, m.y); }

void Bosu27() { PlaySe(enemyFireSounds[4]); }

// Every fan here goes to the upper pool with the body as its owner.
void Fan(CMover* b, Muzzle m, double angle, double speed, int32_t count, double spread,
         ImageHandle* images, int32_t frames, int32_t period, double flash, int32_t flashFrame,
         double size) {
    FireBulletFan(m.x, m.y, angle, speed, count, spread, images, frames, period, flash, flashFrame,
                  b, size, false);
}

} // namespace

void Stage2BossBarrageFire(CMover* b, int32_t t) {
    for (int i = 0; i < 6; i++) {
        // Volleys j = 0..i + 2 of muzzle i, four steps apart.
        const int32_t d = t - (200 + 40 * i);
        if (d < 0 || d % 4 != 0 || d / 4 > i + 2) continue;
        const int32_t j = d / 4;
        const Muzzle m = MuzzleOf(b, i);
        const int32_t base = i < 2 ? 1 : i % 2 == 0 ? j : -j; // degrees
        const int32_t n = 2 * i + 13;
        switch (gameMode) {
        case MODE_SIMPLE:
            Bosu27();
            Bosu27();
            Fan(b, m, Aim(m), 2 + i, 1, 0, bullet09_B, 6, 1, 2, 0, 1.2);
            break;
        case MODE_ORIGINAL:
            Bosu27();
            Bosu27();
            Fan(b, m, DegToRad(base), 3 + 0.6 * i, n, TWO_PI_F / n, bullet09_B, 6, 1, 2, 0, 1.2);
            break;
        default: {
            if (j == 0)
                Fan(b, m, Aim(m) + DegToRad(15), 1.5, 24, DegToRad(15), bullet44, 4, 2, 1, 0, 0.6);
            Bosu27();
            Bosu27();
            const double spread = DegToRadF(360.0 / n);
            const double speed = 2.6 + 0.6 * i;
            Fan(b, m, DegToRad(base), speed, n, spread, bullet09_G, 6, 1, 2, 0, 1);
            Fan(b, m, DegToRad(base - 2), speed - 0.2, n, spread, bullet09_G, 6, 1, 2, 0, 0.6);
            Fan(b, m, DegToRad(base + 2), speed - 0.2, n, spread, bullet09_G, 6, 1, 2, 0, 0.6);
            break;
        }
        }
    }
}

void Stage2BossFanVolleyFire(CMover* b, int32_t t) {
    if (t < 30 || t > 130 || (t - 30) % 20 != 0) return;
    const int i = (t - 30) / 20;
    const Muzzle m = MuzzleOf(b, i);
    const double aim = Aim(m);
    Bosu27();
    Bosu27();
    switch (gameMode) {
    case MODE_SIMPLE:
        Fan(b, m, aim, 1 + 0.1 * i, i + 1, DegToRad(3 + i), bullet11_R, 4, 1, 1, 0, 1);
        break;
    case MODE_ORIGINAL: {
        const int32_t count = static_cast<int32_t>(3 + 1.8 * i);
        for (int k = 0; k < 3; k++)
            Fan(b, m, aim + DegToRad(120 * k), 1.5 + 0.1 * i, count, DegToRad(4 + i), bullet11_B, 4,
                1, 1, 0, 1);
        break;
    }
    default:
        for (int k = 0; k < 3; k++) {
            const double a = aim + DegToRad(120 * k);
            for (const double speed : {1.5 + 0.1 * i, 1 + 0.1 * i})
                Fan(b, m, a, speed, 2 * i + 4, DegToRad(3 + i), bullet10_B, 4, 1, 1, 0, 1);
        }
        break;
    }
}

void Stage2BossSlamFire(CMover* b, int32_t t) {
    if (gameMode == MODE_UNLIMITED) return; // the arms carry the attack
    const MoverRoutine state = b->update;
    const bool right = state == Stage2BossRightSlam;
    if (t <= 40 || t % 40 >= 20 || t % (right ? 4 : 5) != 0) return;
    struct FanPair {
        double speed1;
        int32_t count1, spread1;
        double speed2;
        int32_t count2;
    };
    // Rows: right, left, double slam; SIMPLE then ORIGINAL. The second fan
    // is always 70 degrees wide and small.
    static constexpr FanPair kPairs[3][2] = {
        {{4, 4, 120, 7, 2}, {4, 3, 70, 7, 2}},
        {{5, 4, 120, 7.5, 4}, {5, 3, 70, 7.5, 4}},
        {{6, 4, 70, 8, 4}, {6, 5, 70, 8, 4}},
    };
    const int row = right ? 0 : state == Stage2BossLeftSlam ? 1 : 2;
    const FanPair& p = kPairs[row][gameMode == MODE_ORIGINAL ? 1 : 0];
    for (int i = 0; i < 6; i++) {
        const Muzzle m = MuzzleOf(b, i);
        const double a = Aim(m);
        Bosu27();
        Fan(b, m, a, p.speed1, p.count1, DegToRad(p.spread1), bullet09_B, 6, 1, 2, 1, 1);
        Fan(b, m, a, p.speed2, p.count2, DegToRad(70), bullet09_B, 6, 1, 2, 1, 0.6);
    }
}
