#include "platform/ado/DatabaseKey.h"

// The SHA-1 context functions are deprecated in favour of the EVP interface, but EVP makes
// every HMAC a context copy through the provider (an allocation, a copy and a wipe each time),
// which is most of what makes the library's own PBKDF2 slow; a SHA_CTX is copied as a struct.
#define OPENSSL_SUPPRESS_DEPRECATED 1
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace ADODB {

namespace {

constexpr std::size_t BlockSize = SHA_DIGEST_LENGTH;  // 20
constexpr std::size_t PadSize = SHA_CBLOCK;           // 64

// HMAC-SHA1 with the password's inner and outer states hashed once: each HMAC after that is
// two short updates of copies of them.
class HmacSha1 {
 public:
  explicit HmacSha1(std::string_view Password) {
    std::uint8_t key[PadSize] = {};
    if (Password.size() > PadSize) {
      SHA1(reinterpret_cast<const unsigned char*>(Password.data()), Password.size(), key);
    } else {
      std::memcpy(key, Password.data(), Password.size());
    }
    std::uint8_t pad[PadSize];
    for (std::size_t i = 0; i < PadSize; ++i) pad[i] = key[i] ^ 0x36;
    SHA1_Init(&FInner);
    SHA1_Update(&FInner, pad, PadSize);
    for (std::size_t i = 0; i < PadSize; ++i) pad[i] = key[i] ^ 0x5c;
    SHA1_Init(&FOuter);
    SHA1_Update(&FOuter, pad, PadSize);
    WipeKeyMaterial(key, sizeof key);
    WipeKeyMaterial(pad, sizeof pad);
  }
  HmacSha1(const HmacSha1&) = delete;
  HmacSha1& operator=(const HmacSha1&) = delete;
  ~HmacSha1() {
    WipeKeyMaterial(&FInner, sizeof FInner);
    WipeKeyMaterial(&FOuter, sizeof FOuter);
  }

  // Out = HMAC(password, First || Second); Out may be one of the inputs.
  void Mac(const std::uint8_t* First, std::size_t FirstSize, const std::uint8_t* Second,
           std::size_t SecondSize, std::uint8_t* Out) const {
    SHA_CTX c = FInner;
    SHA1_Update(&c, First, FirstSize);
    if (SecondSize) SHA1_Update(&c, Second, SecondSize);
    std::uint8_t inner[BlockSize];
    SHA1_Final(inner, &c);
    c = FOuter;
    SHA1_Update(&c, inner, BlockSize);
    SHA1_Final(Out, &c);
    WipeKeyMaterial(inner, sizeof inner);
    WipeKeyMaterial(&c, sizeof c);
  }

 private:
  SHA_CTX FInner;
  SHA_CTX FOuter;
};

// Block Index (from 1) of the result: the XOR of the Iterations chained MACs, the first over
// the salt and the block's big-endian number.
void DeriveBlock(const HmacSha1& Hmac, std::span<const std::uint8_t> Salt, int Iterations,
                 std::uint32_t Index, std::uint8_t* Out, std::size_t OutSize) {
  const std::uint8_t number[4] = {
      static_cast<std::uint8_t>(Index >> 24), static_cast<std::uint8_t>(Index >> 16),
      static_cast<std::uint8_t>(Index >> 8), static_cast<std::uint8_t>(Index)};
  std::uint8_t u[BlockSize];
  std::uint8_t t[BlockSize];
  Hmac.Mac(Salt.data(), Salt.size(), number, sizeof number, u);
  std::memcpy(t, u, BlockSize);
  for (int i = 1; i < Iterations; ++i) {
    Hmac.Mac(u, BlockSize, nullptr, 0, u);
    for (std::size_t b = 0; b < BlockSize; ++b) t[b] ^= u[b];
  }
  std::memcpy(Out, t, OutSize);
  WipeKeyMaterial(u, sizeof u);
  WipeKeyMaterial(t, sizeof t);
}

}  // namespace

DatabaseKey::~DatabaseKey() {
  WipeKeyMaterial(Bytes.data(), Bytes.size());
}

void WipeKeyMaterial(void* Data, std::size_t Size) {
  OPENSSL_cleanse(Data, Size);
}

void DerivePbkdf2Sha1(std::string_view Password, std::span<const std::uint8_t> Salt, int Iterations,
                      std::span<std::uint8_t> Key) {
  const HmacSha1 hmac(Password);
  const std::size_t blocks = (Key.size() + BlockSize - 1) / BlockSize;
  auto block = [&](std::size_t b) {
    const std::size_t at = b * BlockSize;
    DeriveBlock(hmac, Salt, std::max(1, Iterations), static_cast<std::uint32_t>(b + 1),
                Key.data() + at, std::min(BlockSize, Key.size() - at));
  };
  // The first block on this thread, every other on one of its own; a thread that cannot be
  // started leaves its block to this one.
  std::vector<std::thread> others;
  std::vector<std::size_t> here{0};
  for (std::size_t b = 1; b < blocks; ++b) {
    try {
      others.emplace_back(block, b);
    } catch (const std::system_error&) {
      here.push_back(b);
    }
  }
  if (blocks == 0) here.clear();
  for (std::size_t b : here) block(b);
  for (std::thread& t : others) t.join();
}

void DeriveDatabaseKey(std::string_view Password,
                       std::span<const std::uint8_t, DatabaseSaltSize> Salt, DatabaseKey& Key) {
  DerivePbkdf2Sha1(Password, Salt, DatabaseKeyIterations, Key.Bytes);
}

}  // namespace ADODB
