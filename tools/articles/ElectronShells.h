#pragma once
// Electron configurations as the element data writes them, and the electrons per shell.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Subshell {
  int N = 0;     // principal quantum number, 1 = shell K
  char L = 's';  // s, p, d or f
  int Electrons = 0;
};

struct ElectronConfiguration {
  std::string Core;  // noble-gas symbol, empty for none
  std::vector<Subshell> Subshells;
};

// "[Ar] 3d6 4s2", or "Ar 3d6 4s2" as the Blue Obelisk data writes it. Empty when the text is
// not a configuration (unknown term, overfilled subshell, "2d1", a subshell given twice).
std::optional<ElectronConfiguration> ParseConfiguration(std::string_view text);

// The configuration of a core symbol, or nothing when it is unknown.
using CoreLookup = std::function<std::optional<std::string>(const std::string& symbol)>;

// Electrons in the shells K, L, M, ... with every core expanded through coreOf. Empty when the
// text or one of its cores cannot be read, or when a subshell occurs twice after expansion.
std::optional<std::vector<int>> ShellCounts(std::string_view configuration,
                                            const CoreLookup& coreOf);
