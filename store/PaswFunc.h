#pragma once
// The scrambling of stored articles: a fixed reordering of the bytes that is its own
// inverse, so the same call scrambles an article for storage and unscrambles it for display.

#include <cstdint>
#include <string>

#include "platform/vcl/MemoryStream.h"

// Part of the stored format: every article in a database was scrambled with this length, and
// another one would read them all as garbage. Seven is short enough that no word or tag of
// an article survives a block read backwards, and long enough that it is not a mere swap
// of neighbours; being odd, it splits the CR LF pairs at varying places.
inline constexpr std::int32_t ScrambleBlockLength = 7;

// Reverses each whole block of ScrambleBlockLength bytes from the start, then the shorter
// rest as a block of its own. The size stays; the position ends at the end.
void ScrambleStream(TMemoryStream& Stream);

// The scrambled form of Text, of the same length; Text itself is not changed.
std::string ScrambleText(const std::string& Text);
