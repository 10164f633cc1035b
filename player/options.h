// Options: up to ten satellites inside the ship that fly in formation slots
// (ship types 0 and 2) or along the ship's past positions (type 1), fire
// with it, burst at a death and re-appear.
#pragma once

class CMover;
class COption;

void OptionFormationMove(COption* option);
void OptionTrailMove(COption* option);
void OptionReappear(COption* option);
void OptionIdle(COption* option);
void DrawOption(CMover* option);
