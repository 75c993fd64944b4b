#pragma once
// Where an element stands in the short-form periodic table the program draws.

enum class TableSeries { None, Lanthanides, Actinides };

struct TablePlace {
  int Period = 0;             // 1..7; 0 for a number outside 1..109
  int Group = 0;              // 1..8
  bool MainSubgroup = false;  // the element table's subgroup flag
  TableSeries Series = TableSeries::None;
};

TablePlace PlaceInTable(int number);
