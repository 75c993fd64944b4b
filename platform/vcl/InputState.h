#pragma once
// What the layer's neighbours in platform/ (the OS calls, the HTML view) ask of the
// application's input dispatcher, without the dispatcher itself.

#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

class TControl;

namespace vclinput {

// The pointer on the screen (the test's pointer while a test drives it).
TPoint CursorPos();
// Every press, move and release goes to Control until it is released; nullptr releases it.
void SetCapture(TControl* Control);
// The Russian layout's emulation: typed Latin characters become the Russian layout's.
bool RussianLayout();
void SetRussianLayout(bool Value);
// The shift state of the key last pressed or released.
TShiftState LastKeyShift();
// The pointer's shape follows the control under it again (after its Cursor changed).
void UpdateCursorShape();

}  // namespace vclinput
