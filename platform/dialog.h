// The modal start-up dialog: three independent radio groups and two buttons.
// The game's routines decide what is checked and what is stored.
#pragma once

struct ConfigDialog;
using DialogInitRoutine = void (*)(ConfigDialog* dialog);
// Called with 1 (OK), 2 (Cancel, Escape, close) or another command id.
using DialogCommandRoutine = int (*)(ConfigDialog* dialog, int commandId);

// 1 when ended by OK, 2 when cancelled, -1 when it cannot be shown (with a
// message on stderr). After OK the display stays open for InitKit's window.
int ShowConfigDialog(DialogInitRoutine init, DialogCommandRoutine command);
void DialogCheckButton(ConfigDialog* dialog, int id);  // unchecks the rest of its group
int DialogIsChecked(ConfigDialog* dialog, int id);
void DialogEnd(ConfigDialog* dialog, int result);
void DialogGetRect(ConfigDialog* dialog, int* x, int* y, int* width, int* height);
void DialogMove(ConfigDialog* dialog, int x, int y);
void GetPrimaryDisplaySize(int* width, int* height);
