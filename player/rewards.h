// What a destroyed enemy pays beyond its score: stars by its drops, and the
// multiplier, gauge and rate awards by the weapon that made the kill; and
// the smaller award of a bullet-cancel fragment that reached its source.
#pragma once
#include <cstdint>

class CMover;

void DropDestructionItems(CMover* enemy);
void AwardDestruction(CMover* enemy);
void AwardFragment(CMover* fragment);
