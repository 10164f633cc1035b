// The pause overlay of a run: RETURN GAME, RETRY and RETURN TITLE, the last
// two behind an "R E A L L Y ?" page. While it is open only the pauseMenu
// and overlayScreen pools are updated, so the world stands still.
#pragma once

class CMover;

void OpenPauseMenu();
void PauseInputWait(CMover* menu);
void UpdatePauseMenu(CMover* menu);
void ResumeFromPause(CMover* menu);
void RetryFromPause(CMover* menu);
void QuitFromPause(CMover* menu);
void DrawPauseMenu(CMover* menu);
void DrawPauseConfirm(CMover* menu);
