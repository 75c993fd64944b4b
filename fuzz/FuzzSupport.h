#pragma once
// What the fuzz targets share: a scratch folder in memory for the targets that must hand
// their input over as a file, and a check that stops the run with a message.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// A folder of this process's own, made on first use and removed at exit; ends with "/".
const std::string& ScratchFolder();

// Writes the input as the whole file and returns its name.
std::string WriteInput(const std::string& Name, const std::uint8_t* Data, std::size_t Size);

// Reports What and aborts, so that libFuzzer saves the input as a finding.
[[noreturn]] void Fail(const std::string& What);

inline void Check(bool Condition, const char* What) {
  if (!Condition) Fail(What);
}

}  // namespace fuzzsupport
