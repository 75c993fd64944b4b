#pragma once
// A stream over a growing block of memory. Sizes and positions are 32-bit signed, as in the
// stored formats that use it.

#include <cstdint>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TMemoryStream {
 public:
  std::int32_t Size() const { return static_cast<std::int32_t>(FData.size()); }
  std::int32_t Position() const { return FPosition; }
  void SetPosition(std::int32_t Position) { Seek(Position, soBeginning); }

  // Copies up to Count bytes from the position on and moves past them; returns how many.
  std::int32_t Read(void* Buffer, std::int32_t Count);
  // Copies Count bytes in at the position, growing the stream as needed (a gap left by a
  // seek past the end reads as zeros); returns Count.
  std::int32_t Write(const void* Buffer, std::int32_t Count);
  // Moves the position (never before 0; past the end is allowed); returns the new position.
  std::int32_t Seek(std::int32_t Offset, TSeekOrigin Origin);

  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }

 private:
  std::vector<std::uint8_t> FData;
  std::int32_t FPosition = 0;
};
