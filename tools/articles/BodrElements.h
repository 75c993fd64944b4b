#pragma once
// Element properties from the Blue Obelisk data repository (bodr, elements.xml). Figures stay
// text so an article prints the data's own digits; an empty text means the data has no value.

#include <map>
#include <optional>
#include <string>
#include <vector>

struct BodrElement {
  int Number = 0;
  std::string Symbol;
  std::string Mass;               // atomic mass units; a whole number is a mass number
  std::string Configuration;      // "Ar 3d6 4s2"
  std::string Electronegativity;  // Pauling scale
  std::string RadiusCovalent;     // Å
  std::string RadiusVdW;          // Å
  std::string Ionization;         // first ionization energy, eV
  std::string MeltingPoint;       // K
  std::string BoilingPoint;       // K
  std::string Density;            // g/cm³
  std::string ElectronAffinity;   // eV; may be negative, where the anion is unbound
  std::string NameOrigin;         // English, as the data words it
  std::vector<std::string> DiscoveryCountries;  // ISO codes ("se", "uk"), in the data's order
  std::optional<int> DiscoveryYear;             // 0: known since antiquity
  std::vector<std::string> Discoverers;
};

struct BodrData {
  std::map<int, BodrElement> Elements;  // by atomic number
  std::vector<std::string> Warnings;    // values dropped as unusable, one line each
};

// Throws std::runtime_error naming the file, and the line and column of a format fault.
BodrData ReadBodrElements(const std::string& fileName);
