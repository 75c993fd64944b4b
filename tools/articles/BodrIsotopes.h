#pragma once
// Isotopes from the Blue Obelisk data repository (bodr, isotopes.xml). Figures stay text, as in
// the element data, so an article prints the data's own digits.

#include <map>
#include <string>
#include <vector>

enum class HalfLifeUnit { Seconds, Years };

enum class DecayMode { Alpha, BetaMinus, BetaPlus, ElectronCapture };

struct IsotopeDecay {
  DecayMode Mode = DecayMode::Alpha;
  std::string Likeliness;  // per cent; empty when the data gives none
};

struct BodrIsotope {
  int Number = 0;         // atomic number
  int MassNumber = 0;     // protons and neutrons
  std::string ExactMass;  // atomic mass units
  std::string Abundance;  // per cent of the natural element; empty for none
  std::string HalfLife;   // in Unit; empty where the data knows none (stable, or unmeasured)
  HalfLifeUnit Unit = HalfLifeUnit::Seconds;
  std::vector<IsotopeDecay> Decays;  // in the data's order
};

struct BodrIsotopeData {
  std::map<int, std::vector<BodrIsotope>> Elements;  // by atomic number, in the data's order
  std::vector<std::string> Warnings;
};

// Throws std::runtime_error naming the file, and the line and column of a format fault.
BodrIsotopeData ReadBodrIsotopes(const std::string& fileName);
