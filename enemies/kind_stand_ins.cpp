#include "enemies/kind_stand_ins.h"

StandInSpawnCall lastStandInSpawn;
int32_t standInSpawnCount = 0;

namespace {

CMover* Note(const char* spawner, double x, double y, double a = 0, double b = 0,
             MoverRoutine path = nullptr, int32_t i0 = 0, int32_t i1 = 0) {
    lastStandInSpawn = {spawner, x, y, a, b, path, {i0, i1}};
    ++standInSpawnCount;
    return nullptr;
}

}  // namespace

CMover* SpawnMiddleEnemy01(double x, double y, double vx, double vy) {
    return Note("SpawnMiddleEnemy01", x, y, vx, vy);
}
CMover* SpawnRollingMiddleEnemy01(double x, double y, double vx, double vy, int32_t animPeriod) {
    return Note("SpawnRollingMiddleEnemy01", x, y, vx, vy, nullptr, animPeriod);
}
CMover* SpawnMiddleEnemy02(double x, double y, double vx, double vy, int32_t animPeriod) {
    return Note("SpawnMiddleEnemy02", x, y, vx, vy, nullptr, animPeriod);
}
CMover* SpawnMiddleEnemy03(double x, double y, double vx, double vy) {
    return Note("SpawnMiddleEnemy03", x, y, vx, vy);
}
CMover* SpawnMiddleEnemy04(double x, double y, double vx, double vy) {
    return Note("SpawnMiddleEnemy04", x, y, vx, vy);
}
CMover* SpawnMiddleEnemy05(double x, double y, double vx, double vy) {
    return Note("SpawnMiddleEnemy05", x, y, vx, vy);
}
CMover* SpawnMiddleEnemy10(double x, double y, double vx, double vy, int32_t firstImage) {
    return Note("SpawnMiddleEnemy10", x, y, vx, vy, nullptr, firstImage);
}
CMover* SpawnMapCannon02(double x, double y) { return Note("SpawnMapCannon02", x, y); }
CMover* SpawnMapCannon03(double x, double y) { return Note("SpawnMapCannon03", x, y); }
CMover* SpawnLaserCannon(double x, double y) { return Note("SpawnLaserCannon", x, y); }
CMover* SpawnMiniMapCannon(double x, double y) { return Note("SpawnMiniMapCannon", x, y); }
CMover* SpawnBigMapCannon(double x, double y) { return Note("SpawnBigMapCannon", x, y); }
CMover* SpawnBigTank01Hull45(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnBigTank01Hull45", x, y, angle, speed, path);
}
CMover* SpawnBigTank01Hull90(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnBigTank01Hull90", x, y, angle, speed, path);
}
CMover* SpawnBigTank01Hull225(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnBigTank01Hull225", x, y, angle, speed, path);
}
CMover* SpawnBigTank01Hull315(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnBigTank01Hull315", x, y, angle, speed, path);
}
CMover* SpawnZakoShip01(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnZakoShip01", x, y, angle, speed, path);
}
CMover* SpawnZakoShip02(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnZakoShip02", x, y, angle, speed, path);
}
CMover* SpawnHeavyCar(double x, double y, double angle, double speed, MoverRoutine route) {
    return Note("SpawnHeavyCar", x, y, angle, speed, route);
}
CMover* SpawnLightCar(double x, double y, double angle, double speed, MoverRoutine route) {
    return Note("SpawnLightCar", x, y, angle, speed, route);
}
CMover* SpawnFlowerTurretS(double x, double y) { return Note("SpawnFlowerTurretS", x, y); }
CMover* SpawnFlowerTurretM(double x, double y) { return Note("SpawnFlowerTurretM", x, y); }
CMover* SpawnFlowerTurretL(double x, double y) { return Note("SpawnFlowerTurretL", x, y); }
CMover* SpawnUtubokazura(double x, double y) { return Note("SpawnUtubokazura", x, y); }
CMover* SpawnWarm01(double x, double y, double speed, int32_t variant, int32_t segments) {
    return Note("SpawnWarm01", x, y, speed, 0, nullptr, variant, segments);
}
CMover* SpawnMiddleTank01(double x, double y, double angle, double speed, MoverRoutine path) {
    return Note("SpawnMiddleTank01", x, y, angle, speed, path);
}
