/*
 * Each listed spawner records its arguments in lastStandInSpawn, raises standInSpawnCount and
 * returns nullptr without spawning anything, so callers take the same path as when a pool is full.
 */
#include "enemies/kind_stand_ins.h"

StandInSpawnCall lastStandInSpawn;
int32_t standInSpawnCount = 0;

namespace {

// Shared by every spawner here: the reals after x and y go to a and b (vx and vy, or angle and
// speed), an animPeriod goes to i0, and any unused field is zero.
CMover* Note(const char* spawner, double x, double y, double a = 0, double b = 0,
             MoverRoutine path = nullptr, int32_t i0 = 0, int32_t i1 = 0) {
    // Only the latest call is kept. Each call overwrites the whole record, and the count is never
    // reset in this code.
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
