/*
 * Both draws have empty bodies, so calling them draws nothing.
 */
#include "presentation/stand_ins.h"

void DrawGameHud() {}
void DrawLockSight(CMyShip*) {}
