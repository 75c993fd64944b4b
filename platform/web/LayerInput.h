#pragma once
// What the view reads of the toolkit's input dispatcher, which is private to the layer.

#include "platform/vcl/Classes.h"

// The shift state of the key last pressed or released: key messages do not carry it.
TShiftState LastKeyShift();
// Shows the cursor the control under the pointer asks for now.
void UpdateCursorShape();
