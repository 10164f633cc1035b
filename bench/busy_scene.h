// The frame benchmark's busy scene: every pool of the world full, the effect
// pools by a fight through the game's own spawners, on the common asset set of
// a placeholder tree, headless. The benchmark times it; a test draws it and
// checks that every draw of it is the same picture.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include "core/asset_loader.h"
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/main_loop.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "core/world_update.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "player/stars.h"
#include "presentation/explosions.h"
#include "presentation/hit_blasts.h"

namespace busy_scene {

// Positions and angles from a fixed sequence, so every run draws the same frame.
struct Sequence {
    uint32_t state = 12345;
    double Next(double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<double>(state >> 8) / 16777216.0;
    }
};

inline void Spin(CMover* o) { o->angle += 0.02; }

// One kind of object: what a pool holds in play, at the scale it is drawn.
struct Kind {
    ImageHandle* images;
    int frames;
    double minScale, maxScale;
    MoverRoutine draw;
    int brightness;  // additive parameter, or 255 - fade for faded draws
};

// Every slot of a pool active, spread over the play field (away from the
// ship, so nothing hits it), with the layer keys its passes draw.
template <class T, size_t N>
void FillPool(T (&pool)[N], const Kind& kind, std::initializer_list<int> layers, Sequence& s, size_t count = N) {
    for (size_t i = 0; i < count; i++) {
        T* o = AllocObject(pool);
        if (!o) return;
        double x = s.Next(170, 550), y = s.Next(0, 480);
        if (y > 380 && x > 300 && x < 420) y -= 120;
        o->InitFull(x, y, 0, 0, s.Next(0, 6.28), 0, s.Next(kind.minScale, kind.maxScale), kind.images);
        o->imageIndex = static_cast<int32_t>(i % static_cast<size_t>(kind.frames));
        o->draw = kind.draw;
        o->update = Spin;
        o->brightness = kind.brightness;
        o->fade = 255 - kind.brightness;
        o->layer = layers.begin()[i % layers.size()];
        o->SetLife(1 << 30);  // shots never destroy it
    }
}

template <size_t N>
void FillShots(CMyShot (&pool)[N], const Kind& kind, Sequence& s) {
    for (CMyShot& shot : pool) {
        shot.InitFull(s.Next(170, 550), s.Next(0, 480), 0, -20, 0, 0, 1.0, kind.images);
        shot.imageIndex = 0;
        shot.shotDraw = [](CMyShot* o) { DrawObjectRotated(o); };
        shot.shotUpdate = [](CMyShot* o) { o->y = o->y < 0 ? 480 : o->y - 20; };
        shot.shotHit = [](CMyShot*, CMover*) {};
    }
}

// The effect pools as a fight fills them: for two seconds of play, kills,
// hits and gunfire every frame through the routines the game calls for
// them, with the world updated between frames, so every effect is at an age,
// scale and brightness it has in play. What the kills leave besides effects
// (stars, wrecks, marks, enemies' shadows) goes again: other groups hold those.
constexpr int kBattleFrames = 120;

// One frame of the fight's kills, hits and gunfire.
inline void FightFrame(Sequence& s, int f) {
    static CMover gunner;  // the shooter the muzzle flashes ride on, standing still
    gunner.Init(360, 100, 0, 0, nullptr);
    auto at = [&s](double top, double bottom, auto spawn) { spawn(s.Next(180, 540), s.Next(top, bottom)); };
    auto kill = [](CMover* e) {
        if (e) e->Damage(e->life, 0, 0);
    };
    // Two flyers and a tank shot down, every other frame a second tank.
    at(30, 330, [&](double x, double y) { kill(SpawnZakoFly01(x, y, 0, 2)); });
    at(30, 330, [&](double x, double y) { kill(f % 2 ? SpawnZakoFly03(x, y, 0, 2) : SpawnZakoFly02(x, y, 2)); });
    at(30, 330, [&](double x, double y) { kill(SpawnTank01(x, y, 1.57, 1, nullptr, 5, nullptr)); });
    if (f % 2 == 0)
        at(30, 330, [&](double x, double y) { kill(SpawnTank02(x, y, 1.57, 1, nullptr, 7, nullptr)); });
    // A large enemy's burst every eighth frame, burning wrecks smoking.
    if (f % 8 == 0) at(60, 260, [](double x, double y) { SpawnExplosionBurst(x, y, 0, 1, 18); });
    for (int i = 0; i < 2; i++) at(30, 400, [](double x, double y) { SpawnFireSmoke(x, y - 10, 0, -0.4, 0.2, 18); });
    // Main shots and lock lasers striking, in break every fourth frame.
    for (int i = 0; i < 6; i++) at(20, 360, [](double x, double y) { SpawnShotHitSpark(x, y, 0, -20, 0); });
    for (int i = 0; i < 2; i++) at(20, 360, [](double x, double y) { SpawnShotHitSpark(x, y, 0, -40, 1); });
    for (int i = 0; i < 2; i++) at(20, 360, [](double x, double y) { SpawnLaserHitBlast(x, y, 0, -0.4); });
    if (f % 4 == 0) at(20, 360, [](double x, double y) { SpawnBreakHitBlast(x, y, 0, 4); });
    at(20, 360, [](double x, double y) { SpawnShotHitStar(x, y); });
    // Enemy guns firing.
    for (int i = 0; i < 3; i++)
        at(20, 360, [](double x, double y) { SpawnEnemyMuzzleFlashDeg(x, y, 90, 1, FLASH_RED, &gunner); });
}

inline void Battle(GameWorld& w, Sequence& s) {
    for (int f = 0; f < kBattleFrames; f++) {
        FightFrame(s, f);
        UpdateWorld(&w);
    }
    VanishPool(w.airEnemies);
    VanishPool(w.airParts);
    VanishPool(w.groundEnemies);
    VanishPool(w.groundParts);
    VanishPool(w.largeEnemies);
    VanishPool(w.shadows);
    VanishPool(w.scenery);
    VanishPool(w.stars);
    VanishPool(w.starPopups);
    VanishPool(w.enemyBullets);
    VanishPool(w.enemyBulletsLower);
    VanishPool(w.bursts);
    VanishPool(w.shakes);
}

// The groups of pools, filled one by one for the breakdown.
enum Group { kLayers, kEnemies, kShadows, kBullets, kLasers, kShots, kEffects, kStars, kGroupCount };
inline const char* const kGroupNames[kGroupCount] = {
    "3 layers and 64 scenery objects", "456 enemies and parts", "128 shadows",
    "768 bullets", "64 beams and 64 emitters", "96 shots, 256 trails, 32 link beams",
    "explosions, particles and effects of a fight", "1,024 stars and 192 pop-ups",
};

inline void Fill(GameWorld& w, Group g, Sequence& s) {
    switch (g) {
    case kLayers: {
        // A stage draws a few field-wide layers: an opaque base, a translucent
        // overlay, an additive strip.
        FillPool(w.backgroundLayers, {titleScreen03, 1, 1, 1, DrawObject, 255}, {1}, s, 1);
        FillPool(w.backgroundLayers, {gameOverScreen, 1, 1, 1, DrawObjectFaded, 128}, {4}, s, 1);
        FillPool(w.backgroundLayers, {thunder, 1, 1, 1, DrawObjectAdditive, 160}, {16}, s, 1);
        for (CMover& layer : w.backgroundLayers) layer.x = 360, layer.y = 240;
        FillPool(w.scenery, {blast01, 16, 0.8, 1.5, DrawObjectFadedRotated, 160}, {2, 6}, s);
        break;
    }
    case kEnemies:
        FillPool(w.airEnemies, {zakoFly01, 32, 1, 1, DrawObjectDamaged, 0}, {17, 18}, s);
        FillPool(w.airParts, {cannon_sub, 32, 1, 1, DrawObjectRotated, 0}, {17, 18}, s);
        FillPool(w.groundEnemies, {tank01_base, 160, 1, 1, DrawObjectDamaged, 0}, {5, 7, 9}, s);
        FillPool(w.groundParts, {tank01_cannon, 32, 1, 1, DrawObjectRotated, 0}, {5, 7, 9}, s);
        FillPool(w.largeEnemies, {middleEnemy01, 32, 1, 1, DrawObjectDamaged, 0}, {17, 18}, s);
        FillPool(w.bosses, {base45degree, 5, 1, 1, DrawObjectDamaged, 0}, {3, 17}, s);
        for (CEnemy& e : w.groundEnemies) e.onGround = 1;
        break;
    case kShadows: FillPool(w.shadows, {zakoFly01_shadow, 32, 1, 1, DrawObjectFaded, 128}, {5, 7, 9, 17}, s); break;
    case kBullets:
        FillPool(w.enemyBullets, {bullet01_y, 25, 1, 1, DrawObjectRotated, 0}, {0}, s);
        FillPool(w.enemyBulletsLower, {bullet10_R, 4, 1, 1, DrawObjectRotated, 0}, {0}, s);
        break;
    case kLasers:
        FillPool(w.enemyLaserBeams, {laser_B, 19, 0.5, 1, DrawObjectAdditiveRotated, 200}, {0}, s);
        FillPool(w.enemyLaserEmitters, {laserRoot, 3, 0.5, 1, DrawObjectAdditive, 200}, {0}, s);
        break;
    case kShots:
        FillShots(w.playerShots, {myship01_level01_main, 1, 1, 1, nullptr, 0}, s);
        FillShots(w.lockLasers, {blaster_release_type01, 2, 1, 1, nullptr, 0}, s);
        w.playerShip.lasersInFlight = 32;
        w.playerShip.lockSightRadius = 300;  // the sight at its widest
        FillPool(w.laserTrails, {blaster_release_type02Smork, 2, 0.5, 1, DrawObjectAdditiveRotated, 160}, {0}, s);
        FillPool(w.lockLinkBeams, {electric, 2, 0.5, 2, DrawObjectAdditiveRotated, 200}, {0}, s);
        break;
    case kStars:
        FillPool(w.stars, {star_S, 20, 0.4, 0.6, DrawObjectFadedRotated, 220}, {0}, s);
        FillPool(w.starPopups, {font_0123456789_itemCount, 10, 1, 1, DrawObjectFaded, 200}, {0}, s);
        FillPool(w.starPopups, {font_0123456789_itemGet, 12, 1, 1, DrawObjectFaded, 200}, {0}, s);
        break;
    default: break;
    }
}

inline void FillWorld(std::initializer_list<Group> groups) {
    InitGame();
    config.effectLevel = 4;  // every effect slot drawn
    GameWorld& w = gameWorld;
    w.playerShip.x = 360;
    w.playerShip.y = 430;
    SeedRandom(4357);  // the generator's own first seed: the fight the same in every fill and run
    Sequence s;
    // The fight first, in a world that holds nothing else yet.
    if (std::find(groups.begin(), groups.end(), kEffects) != groups.end()) Battle(w, s);
    for (Group g : groups) Fill(w, g, s);
}

inline void FillAll() {
    FillWorld({kLayers, kEnemies, kShadows, kBullets, kLasers, kShots, kEffects, kStars});
}

// The scene's frame, drawn as the main loop draws the play scene.
inline void DrawBusyFrame() {
    ClearScreen();
    SetScaleFilter(SAMPLE_BILINEAR);
    DrawWorld(&gameWorld);
}

// The common asset set, from the tree in the current folder.
inline void LoadCommonAssets() {
    LoadStep = 0;
    do LoadAssetStep(ASSET_SET_COMMON);
    while (LoadStep <= LoadIndex);
}

// The kit started headless, with the common asset set loaded.
inline bool StartWithCommonAssets(const plat::test::HeadlessOptions& options) {
    plat::test::UseHeadless(options);
    if (InitKit() != 0) return false;
    LoadCommonAssets();
    return true;
}

} // namespace busy_scene
