#pragma once
// The constant data of the 109 elements shown in the periodic table.

#include <cstdint>

enum ElementFamily : std::uint8_t { efS = 1, efP = 2, efD = 3, efF = 4 };

struct TElementInfo {
  int Number;
  const char* Symbol;
  const char* NameRus;  // UTF-8
  const char* NameLat;
  std::uint8_t Subgroup;  // 1 main subgroup, 0 secondary
  const char* Mark;       // "*" lanthanum, "**" actinium, else empty
  const char* Weight;     // as shown, with a decimal comma
  std::uint8_t Family;    // ElementFamily
};

constexpr int ElementCount = 109;

// The record of element Number (1..109); for any other number a record with empty texts and
// zero flags, so callers never have to check the range themselves.
const TElementInfo& ElementTable(int Number);
