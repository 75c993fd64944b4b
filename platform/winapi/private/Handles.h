#pragma once
// The window handles of the program's own controls, for the tests that check their lifetime.

class TWinControl;

// Whether the control holds a handle given out by HandleOf: from the first request until the
// control is destroyed.
bool HasLocalHandle(const TWinControl* Control);
