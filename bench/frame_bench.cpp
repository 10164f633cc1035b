// The cost of a busy frame: the game's own DrawWorld over a world whose pools
// are all full (the effect pools by a fight through the game's own spawners),
// on the common asset set of the placeholder tree, headless.
// Prints the median and 99th-percentile milliseconds per frame with the
// platform's rasterizer (on every instruction-set path it has), the same
// scene through SDL's software renderer and the ratio of the two, the frames
// per second of world update plus drawing while the fight goes on, the cost of each group of pools,
// and the peak memory after the common asset set is loaded.
// Run it pinned to one core (taskset -c N) on a quiet machine:
//     frame_bench [frames]             everything above
//     frame_bench FRAMES PATH          one path ("AVX-512", "AVX2", "SSE2",
//                                      "plain C++") in five runs, with the
//                                      processor time a frame, for a shared
//                                      machine
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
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
#include "game/wiring.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "player/stars.h"
#include "presentation/explosions.h"
#include "presentation/hit_blasts.h"
#include "presentation/placeholder_assets.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// Positions and angles from a fixed sequence, so every run draws the same frame.
struct Sequence {
    uint32_t state = 12345;
    double Next(double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<double>(state >> 8) / 16777216.0;
    }
};

void Spin(CMover* o) { o->angle += 0.02; }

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
void FightFrame(Sequence& s, int f) {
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

void Battle(GameWorld& w, Sequence& s) {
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
const char* const kGroupNames[kGroupCount] = {
    "3 layers and 64 scenery objects", "456 enemies and parts", "128 shadows",
    "768 bullets", "64 beams and 64 emitters", "96 shots, 256 trails, 32 link beams",
    "explosions, particles and effects of a fight", "1,024 stars and 192 pop-ups",
};

void Fill(GameWorld& w, Group g, Sequence& s) {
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

void FillWorld(std::initializer_list<Group> groups) {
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

void FillAll() {
    FillWorld({kLayers, kEnemies, kShadows, kBullets, kLasers, kShots, kEffects, kStars});
}

// Milliseconds of each frame, sorted. With update, the fight goes on: each
// frame's kills, hits and gunfire, then the world update.
std::vector<double> Measure(int frames, bool update) {
    std::vector<double> ms;
    Sequence fight;
    for (int f = 0; f < frames; f++) {
        const auto start = std::chrono::steady_clock::now();
        ClearScreen();
        SetScaleFilter(SAMPLE_BILINEAR);  // as the main loop does before the scene
        DrawWorld(&gameWorld);
        if (update) {
            FightFrame(fight, f);
            UpdateWorld(&gameWorld);
        }
        PresentFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

double Percentile(const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

// Processor time of this thread: what a frame costs when the machine is
// shared, less the time the thread waited for a core.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool StartWithCommonAssets(const plat::test::HeadlessOptions& options) {
    plat::test::UseHeadless(options);
    if (InitKit() != 0) return false;
    LoadStep = 0;
    do LoadAssetStep(ASSET_SET_COMMON);
    while (LoadStep <= LoadIndex);
    return true;
}

// The tree is made in a child process, so its memory is not in our peak.
bool WriteTree(const std::string& root) {
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        const bool ok = WritePlaceholderTree(root, &error);
        if (!ok) std::fprintf(stderr, "placeholder tree: %s\n", error.c_str());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* PathName(plat::test::RasterPath p) {
    switch (p) {
    case plat::test::RasterPath::Avx512: return "AVX-512";
    case plat::test::RasterPath::Avx2: return "AVX2";
    case plat::test::RasterPath::Sse2: return "SSE2";
    default: return "plain C++";
    }
}

} // namespace

int main(int argc, char** argv) {
    InstallGameHooks();
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    char folder[] = "/tmp/frame_bench_XXXXXX";
    if (!mkdtemp(folder) || !WriteTree(folder) || chdir(folder) != 0) {
        std::fprintf(stderr, "could not make the placeholder tree\n");
        return 1;
    }
    if (!StartWithCommonAssets({})) {
        std::fprintf(stderr, "headless start failed\n");
        return 1;
    }
    std::printf("peak memory after loading the common asset set: %.0f MB\n", PeakMegabytes());
    FillAll();
    {
        const GameWorld& w = gameWorld;
        std::printf("effect slots in use after %d frames of fight: explosions %d/256, particles %d/128, effects %d/512,\n"
                    "  upper %d/512, top %d/512, shot sparks %d/96, flashes %d/128, laser hits %d/32, shot-hit stars %d/128\n",
                    kBattleFrames, CountActive(w.explosions), CountActive(w.particles), CountActive(w.effects),
                    CountActive(w.upperEffects), CountActive(w.topEffects), CountActive(w.shotSparks),
                    CountActive(w.flashes), CountActive(w.laserHitBursts), CountActive(w.shotHitStars));
    }
    if (argc > 2) {
        // One path alone, several runs: on a shared machine the quietest run
        // and the processor time tell more than one long run.
        const auto paths = plat::test::AvailableRasterPaths();
        const auto path = std::find_if(paths.begin(), paths.end(), [&](plat::test::RasterPath p) {
            return std::string(PathName(p)) == argv[2];
        });
        if (path == paths.end()) {
            std::fprintf(stderr, "no path named %s here\n", argv[2]);
            return 1;
        }
        plat::test::UseRasterPath(*path);
        Measure(5, false);  // warm-up
        for (int run = 0; run < 5; run++) {
            const double cpu = ThreadMilliseconds();
            const std::vector<double> ms = Measure(frames, false);
            std::printf("%s run %d: median %.2f ms, p99 %.2f ms, fastest %.2f ms, processor time %.2f ms a frame\n",
                        argv[2], run + 1, Percentile(ms, 0.5), Percentile(ms, 0.99), ms.front(),
                        (ThreadMilliseconds() - cpu) / frames);
        }
        ShutdownKit();
        plat::test::Reset();
        ResetWorld();
        std::filesystem::remove_all(folder);
        return 0;
    }
    Measure(20, false);  // warm-up
    const uint64_t before = plat::test::DrawnPixels();
    Measure(1, false);
    const double megapixels = static_cast<double>(plat::test::DrawnPixels() - before) / 1e6;
    const double cpuBefore = ThreadMilliseconds();
    const std::vector<double> ours = Measure(frames, false);
    const double cpuPerFrame = (ThreadMilliseconds() - cpuBefore) / frames;
    const double median = Percentile(ours, 0.5);
    std::printf("DrawWorld, every pool full, %d frames (%s): median %.2f ms, p99 %.2f ms, median %.0f%% of the %.1f ms budget\n",
                frames, PathName(plat::test::ActiveRasterPath()), median, Percentile(ours, 0.99),
                100.0 * median / kBudgetMs, kBudgetMs);
    std::printf("  processor time %.2f ms a frame\n", cpuPerFrame);
    std::printf("  %.1f Mpixel drawn a frame, %.2f ns a pixel\n", megapixels, median * 1e6 / (megapixels * 1e6));
    for (plat::test::RasterPath p : plat::test::AvailableRasterPaths()) {
        plat::test::UseRasterPath(p);
        const std::vector<double> ms = Measure(std::max(frames / 3, 10), false);
        std::printf("  %-10s median %.2f ms, p99 %.2f ms\n", PathName(p), Percentile(ms, 0.5), Percentile(ms, 0.99));
    }
    plat::test::UseRasterPath(plat::test::AvailableRasterPaths().back());
    const std::vector<double> loop = Measure(frames, true);
    std::printf("world update + DrawWorld at full load: median %.2f ms, %.0f frames per second\n",
                Percentile(loop, 0.5), 1000.0 / Percentile(loop, 0.5));
    std::printf("  %-42s %9s %9s\n", "median ms per group of pools", "ms", "Mpixel");
    for (int g = 0; g < kGroupCount; g++) {
        FillWorld({static_cast<Group>(g)});
        const uint64_t start = plat::test::DrawnPixels();
        Measure(1, false);
        const double groupMegapixels = static_cast<double>(plat::test::DrawnPixels() - start) / 1e6;
        std::printf("  %-42s %9.2f %9.2f\n", kGroupNames[g], Percentile(Measure(60, false), 0.5), groupMegapixels);
    }
    ShutdownKit();
    plat::test::Reset();

    plat::test::HeadlessOptions sdl;
    sdl.sdlComparison = true;
    if (!StartWithCommonAssets(sdl)) {
        std::fprintf(stderr, "SDL comparison start failed\n");
        return 1;
    }
    FillAll();
    Measure(3, false);
    const std::vector<double> theirs = Measure(std::max(frames / 5, 10), false);
    std::printf("same scene through SDL's software renderer: median %.2f ms, p99 %.2f ms\n",
                Percentile(theirs, 0.5), Percentile(theirs, 0.99));
    std::printf("ratio of the medians: %.2fx\n", median / Percentile(theirs, 0.5));
    ShutdownKit();
    plat::test::Reset();
    ResetWorld();
    std::filesystem::remove_all(folder);
    return 0;
}
