// Enemy lasers: an emitter riding on its owner and a beam that grows from
// it along a direction until its tip leaves the field. The beam hurts the
// ship (the world update tests it each step); it ends after its lifetime,
// breaks into cancel fragments when its owner dies or a cancel runs, and
// goes with its emitter.
#pragma once
#include <cstdint>
#include "platform/types.h"

class CMover;

// Colours: 0 blue, 1 red, 2 orange, 3 blue-red (the fixed kind only).
constexpr int32_t LASER_COLOURS = 4;
constexpr int32_t ROTATING_LASER_COLOURS = 3;

// An emitter at owner + (dx, dy) and its beam along angle (radians).
void SpawnEnemyLaser(CMover* owner, int32_t dx, int32_t dy, double angle, double speed,
                     int32_t lifetime, int32_t colour, double scale);
// An emitter on an ellipse around the owner (radius across times stretch,
// radius down, shifted by dy) at placeAngle from the owner's mirrored
// heading; its beam points beamAngle from that heading.
void SpawnRotatingEnemyLaser(CMover* owner, int32_t radius, int32_t dy, double placeAngle,
                             double speed, int32_t lifetime, int32_t colour, double scale,
                             double beamAngle, double stretch);
// A laser at a screen point, on an invisible holder in airParts that lives
// lifetime + 60 steps.
void SpawnStandaloneEnemyLaser(int32_t x, int32_t y, double angle, double speed,
                               int32_t lifetime, int32_t colour, double scale);
void SpawnLaserBeam(CMover* emitter, double x, double y, double speed, int32_t lifetime,
                    ImageHandle* images, double scale);

void LaserEmitterFollow(CMover* emitter);
void LaserEmitterRotate(CMover* emitter);
void LaserHolderUpdate(CMover* holder);
void LaserBeamUpdate(CMover* beam);
void DrawLaserEmitter(CMover* emitter);
void DrawLaserBeam(CMover* beam);
