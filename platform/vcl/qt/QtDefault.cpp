// Compiled into every program that links the Qt toolkit (an interface source of its library),
// so that Application->Initialize() with no toolkit given starts Qt there, as it always did.

#include "platform/vcl/qt/QtToolkit.h"

namespace {

[[maybe_unused]] const bool QtIsTheDefault = (SetDefaultToolkit(&MakeQtToolkit), true);

}  // namespace
