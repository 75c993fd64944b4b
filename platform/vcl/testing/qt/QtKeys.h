#pragma once
// Keys as Qt's events carry them, for the tests of the Qt toolkit's own key translation; every
// other test speaks the layer's keys (VclTest.h).

#include <string>

#include "platform/vcl/Classes.h"

namespace vcltest {

// A key event with Qt's key code QtKey (Qt::Key_*, or a character's upper case), sent as
// KeyDown sends one.
void QtKeyDown(int QtKey, TShiftState Shift, const std::string& Text, unsigned ScanCode);

}  // namespace vcltest
