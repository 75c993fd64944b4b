/*
 * Reads and writes the bytes of one vector at a shared position, which both move on; writing past
 * the end enlarges the vector.
 */
#include "platform/vcl/MemoryStream.h"

#include <algorithm>
#include <cstring>

std::int32_t TMemoryStream::Read(void* Buffer, std::int32_t Count) {
  // The difference is negative after a seek past the end; the floor of 0 makes Read copy nothing
  // then.
  const std::int32_t available = std::max(Size() - FPosition, 0);
  const std::int32_t n = std::clamp(Count, 0, available);
  if (n > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int32_t TMemoryStream::Write(const void* Buffer, std::int32_t Count) {
  if (Count <= 0) return 0;
  const std::size_t end = static_cast<std::size_t>(FPosition) + static_cast<std::size_t>(Count);
  if (end > FData.size()) FData.resize(end);
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition += Count;
  return Count;
}

std::int32_t TMemoryStream::Seek(std::int32_t Offset, TSeekOrigin Origin) {
  // Held in 64 bits so that adding Offset cannot overflow before the clamp.
  const std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : Size();
  FPosition = static_cast<std::int32_t>(std::clamp<std::int64_t>(base + Offset, 0, INT32_MAX));
  return FPosition;
}
