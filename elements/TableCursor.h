#pragma once
// Where the keyboard cursor of the periodic table goes from a cell at an arrow key.

enum class TCellDirection { Left, Right, Up, Down };

// The cell the cursor moves to from element From (1..109). Left and Right keep to the row
// of From; Up and Down go to the nearest cell above or below that stands in From's column,
// across gaps and between the main block and the foot rows, and where the column has none
// that way, to the nearest row that way, at its cell closest to From's column. At the edge
// of the table the cursor stays on From. From outside the table, any direction gives
// hydrogen: the first arrow key starts there.
int NextCell(int From, TCellDirection Direction);
