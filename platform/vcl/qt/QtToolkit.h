#pragma once
// The Qt toolkit, for the program and the tests to give the application; no Qt in this header.

#include <memory>

#include "platform/vcl/Toolkit.h"

// The toolkit on Qt Widgets. A program that links it has it as the default toolkit too
// (TApplication::Initialize with none given).
std::unique_ptr<TToolkit> MakeQtToolkit();
