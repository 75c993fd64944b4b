#pragma once
// The key of an encrypted database file, derived from its password the way the engine derives
// it (PBKDF2-HMAC-SHA1 over the salt in the file's first 16 bytes), so that the file can be
// opened with the key itself and the derivation done faster than the engine does it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ADODB {

// The engine's derivation: 64,000 iterations, a 32-byte key from a 16-byte salt.
inline constexpr int DatabaseKeyIterations = 64000;
inline constexpr std::size_t DatabaseKeySize = 32;
inline constexpr std::size_t DatabaseSaltSize = 16;

// A key that wipes itself when it goes.
struct DatabaseKey {
  std::array<std::uint8_t, DatabaseKeySize> Bytes{};
  DatabaseKey() = default;
  DatabaseKey(const DatabaseKey&) = delete;
  DatabaseKey& operator=(const DatabaseKey&) = delete;
  ~DatabaseKey();
};

// PBKDF2-HMAC-SHA1 of Password and Salt, Key.size() bytes. The 20-byte blocks of the result
// are independent of each other and are computed on threads of their own.
void DerivePbkdf2Sha1(std::string_view Password, std::span<const std::uint8_t> Salt, int Iterations,
                      std::span<std::uint8_t> Key);

// The key the engine derives from Password for a file whose first bytes are Salt.
void DeriveDatabaseKey(std::string_view Password,
                       std::span<const std::uint8_t, DatabaseSaltSize> Salt, DatabaseKey& Key);

// Wipes memory that held key material, in a way the compiler does not leave out.
void WipeKeyMaterial(void* Data, std::size_t Size);

}  // namespace ADODB
