/*
 * Reads electron configurations from text and adds up the electrons in each shell.
 * ParseConfiguration splits the text at whitespace into an optional core and checked subshells;
 * ShellCounts has Expand replace cores recursively through coreOf, then sums by shell number. A
 * fault at any step makes the whole result empty, never a partial count.
 */
#include "tools/articles/ElectronShells.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::string_view kLetters = "spdf";
// Deeper than any real chain (Rn -> Xe -> Kr -> Ar -> Ne -> He) and stops a core that names
// itself, directly or through others.
constexpr int kMaxCoreDepth = 8;

std::optional<Subshell> ParseTerm(std::string_view term) {
  if (term.size() < 3) return std::nullopt;
  char n = term[0];
  char l = term[1];
  if (n < '1' || n > '9') return std::nullopt;
  std::size_t li = kLetters.find(l);
  if (li == std::string_view::npos) return std::nullopt;
  int electrons = 0;
  for (char c : term.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    electrons = electrons * 10 + (c - '0');
    // Stopping here keeps a long run of digits from overflowing the int.
    if (electrons > 99) return std::nullopt;
  }
  int shell = n - '0';
  // The letter's place in kLetters is its orbital quantum number: d is 2, so it holds 2 * (2 * 2 +
  // 1) = 10, and "2d1" fails because 2 is not below shell 2.
  int capacity = 2 * (2 * static_cast<int>(li) + 1);
  if (static_cast<int>(li) >= shell || electrons < 1 || electrons > capacity) return std::nullopt;
  return Subshell{shell, l, electrons};
}

bool IsSymbol(std::string_view s) {
  if (s.empty() || s.size() > 3 || s[0] < 'A' || s[0] > 'Z') return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool HasDuplicate(const std::vector<Subshell>& subshells) {
  for (std::size_t i = 0; i < subshells.size(); ++i)
    for (std::size_t j = i + 1; j < subshells.size(); ++j)
      if (subshells[i].N == subshells[j].N && subshells[i].L == subshells[j].L) return true;
  return false;
}

bool Expand(std::string_view text, const CoreLookup& coreOf, int depth,
            std::vector<Subshell>& out) {
  if (depth > kMaxCoreDepth) return false;
  std::optional<ElectronConfiguration> config = ParseConfiguration(text);
  if (!config) return false;
  if (!config->Core.empty()) {
    // An empty coreOf would throw when called, so it counts as an unknown core.
    std::optional<std::string> core = coreOf ? coreOf(config->Core) : std::nullopt;
    if (!core || !Expand(*core, coreOf, depth + 1, out)) return false;
  }
  out.insert(out.end(), config->Subshells.begin(), config->Subshells.end());
  return true;
}

}  // namespace

std::optional<ElectronConfiguration> ParseConfiguration(std::string_view text) {
  ElectronConfiguration config;
  std::istringstream words{std::string(text)};
  std::string word;
  bool first = true;
  while (words >> word) {
    std::string_view w = word;
    if (first) {
      first = false;
      std::string_view core = w;
      if (core.size() > 2 && core.front() == '[' && core.back() == ']')
        core = core.substr(1, core.size() - 2);
      if (IsSymbol(core)) {
        config.Core = std::string(core);
        continue;
      }
    }
    std::optional<Subshell> term = ParseTerm(w);
    if (!term) return std::nullopt;
    config.Subshells.push_back(*term);
  }
  if (config.Core.empty() && config.Subshells.empty()) return std::nullopt;
  if (HasDuplicate(config.Subshells)) return std::nullopt;
  return config;
}

std::optional<std::vector<int>> ShellCounts(std::string_view configuration,
                                            const CoreLookup& coreOf) {
  std::vector<Subshell> all;
  // The core and the outer part are each free of repeats, yet may share a subshell, so the joined
  // list is checked again.
  if (!Expand(configuration, coreOf, 0, all) || HasDuplicate(all)) return std::nullopt;
  std::vector<int> shells;
  for (const Subshell& s : all) {
    // With argon's 2, 8, 8 as the core, "Ar 3d6 4s2" gives 2, 8, 14, 2: 3d adds 6 to the third
    // shell.
    if (static_cast<int>(shells.size()) < s.N) shells.resize(static_cast<std::size_t>(s.N), 0);
    shells[static_cast<std::size_t>(s.N - 1)] += s.Electrons;
  }
  return shells;
}
