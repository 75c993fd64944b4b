#pragma once
// Crystal structures of the elements from the Blue Obelisk data repository
// (bodr, crystalstructures.xml), with the space groups' symbols from space-groups.xml.

#include <map>
#include <string>
#include <vector>

struct BodrCrystal {
  int Number = 0;                  // atomic number
  std::string A, B, C;             // cell edges, pm
  std::string Alpha, Beta, Gamma;  // cell angles, degrees
  int SpaceGroup = 0;              // 1..230
  std::string SpaceGroupSymbol;    // Hermann-Mauguin, as the data spells it: "P 63/m m c"
};

struct BodrCrystalData {
  std::map<int, BodrCrystal> Elements;  // by atomic number
  std::vector<std::string> Warnings;
};

// Symbols by space-group number: the short symbol of the group's first setting where the data
// gives one, its full symbol otherwise, without the origin choice (":1").
std::map<int, std::string> ReadBodrSpaceGroups(const std::string& fileName);

// Throws std::runtime_error naming the file, and the line and column of a format fault. A
// structure whose space group has no symbol keeps its number and an empty symbol.
BodrCrystalData ReadBodrCrystals(const std::string& fileName,
                                 const std::map<int, std::string>& spaceGroups);
