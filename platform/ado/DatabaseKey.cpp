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

// HMAC-SHA1 with the password's inner and outer states hashed once: each HMAC after that
// continues copies of them.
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

  // What the MACs of one block work in, wiped when the block is done. A chained MAC hashes
  // a 20-byte digest after a full 64-byte pad, so both of its hashes are exactly one more
  // SHA-1 block: the digest, the 0x80 end mark, zeros and the message length in bits
  // (64 + 20 bytes). The blocks are laid out once and only their digests change.
  struct Scratch {
    SHA_CTX Ctx;
    std::uint8_t Inner[PadSize];
    std::uint8_t Outer[PadSize];
    Scratch() {
      for (std::uint8_t* block : {Inner, Outer}) {
        std::memset(block, 0, PadSize);
        block[BlockSize] = 0x80;
        block[PadSize - 2] = ((PadSize + BlockSize) * 8) >> 8;
        block[PadSize - 1] = ((PadSize + BlockSize) * 8) & 0xff;
      }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { WipeKeyMaterial(this, sizeof *this); }
    // The digest in the context, big-endian, as SHA1_Final would write it.
    void TakeDigest(std::uint8_t* Out) const {
      const SHA_LONG h[5] = {Ctx.h0, Ctx.h1, Ctx.h2, Ctx.h3, Ctx.h4};
      for (int i = 0; i < 5; ++i) {
        Out[4 * i] = static_cast<std::uint8_t>(h[i] >> 24);
        Out[4 * i + 1] = static_cast<std::uint8_t>(h[i] >> 16);
        Out[4 * i + 2] = static_cast<std::uint8_t>(h[i] >> 8);
        Out[4 * i + 3] = static_cast<std::uint8_t>(h[i]);
      }
    }
  };

  // Out = HMAC(password, First || Second), for messages of any length.
  void Mac(Scratch& S, std::span<const std::uint8_t> First, std::span<const std::uint8_t> Second,
           std::uint8_t* Out) const {
    S.Ctx = FInner;
    SHA1_Update(&S.Ctx, First.data(), First.size());
    SHA1_Update(&S.Ctx, Second.data(), Second.size());
    SHA1_Final(S.Outer, &S.Ctx);
    S.Ctx = FOuter;
    SHA1_Update(&S.Ctx, S.Outer, BlockSize);
    SHA1_Final(Out, &S.Ctx);
  }

  // U = HMAC(password, U) for a 20-byte U: two compressions and nothing else.
  void Chain(Scratch& S, std::uint8_t* U) const {
    std::memcpy(S.Inner, U, BlockSize);
    S.Ctx = FInner;
    SHA1_Transform(&S.Ctx, S.Inner);
    S.TakeDigest(S.Outer);
    S.Ctx = FOuter;
    SHA1_Transform(&S.Ctx, S.Outer);
    S.TakeDigest(U);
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
  HmacSha1::Scratch scratch;
  std::uint8_t u[BlockSize];
  std::uint8_t t[BlockSize];
  Hmac.Mac(scratch, Salt, number, u);
  std::memcpy(t, u, BlockSize);
  for (int i = 1; i < Iterations; ++i) {
    Hmac.Chain(scratch, u);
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
