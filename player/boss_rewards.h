// The two linked pickups a stage boss throws at its death: taking one pays
// its reward, destroys the other and starts the stage clear.
#pragma once

class CMover;

void DropBossReward(double x, double y);
// One pickup; partner is the one spawned before, or none. None when the
// stars pool is full.
CMover* SpawnExtendItem(double x, double y, double vx, double vy, CMover* partner);
CMover* SpawnGaugeItem(double x, double y, double vx, double vy, CMover* partner);
CMover* SpawnStarBonusItem(double x, double y, double vx, double vy, CMover* partner);

void RewardItemFloat(CMover* pickup);
void DrawRewardTether(CMover* pickup);
void CollectExtendItem(CMover* pickup);
void CollectGaugeItem(CMover* pickup);
void CollectStarBonusItem(CMover* pickup);
