/*
 * Both functions forward to the shared input object, keeping no state.
 */
#include "platform/web/LayerInput.h"

#include "platform/vcl/private/Dispatch.h"

TShiftState LastKeyShift() {
  return Input().LastKeyShift();
}

void UpdateCursorShape() {
  Input().UpdateCursorShape();
}
