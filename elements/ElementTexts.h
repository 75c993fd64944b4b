#pragma once
// The texts that name an element outside its cell: the line the clipboard gets and the
// sentence a screen reader speaks. Both are built from the element table alone.

#include <string>

// "Водород (H), Hydrogenium, 1, 1,007"; empty for a number outside 1..109.
std::string ElementCopyLine(int Number);
// "Водород: H, № 1, атомная масса 1,007, s-элемент"; empty for a number outside 1..109.
std::string ElementDescription(int Number);
