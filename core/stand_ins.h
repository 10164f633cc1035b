// Routines the game core calls whose real versions belong to parts of the
// game still being built. Each has the smallest body that lets the loop run;
// the real one replaces it here (list kept in the README's developer notes).
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/mover.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "platform/types.h"

// Ship states.
void ShipProcess(CMyShip* ship);
void ShipDie(CMyShip* ship);
void ShipRespawnWait(CMyShip* ship);
void DrawShip(CMyShip* ship);

// Scoring and rewards of a kill.
void AwardKillScore(CMover* object);
void DropDestructionItems(CMover* object, int32_t a, int32_t b);
void AwardDestruction(CMover* object);

// Run state, replay words, stage and screen flow.
void ResetRun();
bool RecordReplayInput(InputBits word);
bool PlayReplayInput();
void TitleStageController(StageContext* stage);
void BuildShopTable();
void OpenPauseMenu();
void BeginNameEntry();
void QuitToTitle();
void StartupLoadingScene(GameWorld* world);

// Drawing.
void DrawWorld(GameWorld* world);
void DrawGameHud();

template <class T, size_t N>
void DrawPool(T (&pool)[N]) {
    for (T& object : pool)
        if (object.IsActive()) object.draw(&object);
}

template <class T, size_t N>
void DrawPoolLayer(T (&pool)[N], int32_t key) {
    for (T& object : pool)
        if (object.IsActive() && object.layer == key) object.draw(&object);
}
