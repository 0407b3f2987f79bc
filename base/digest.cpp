// MD5 (RFC 1321) and SHA-1 (FIPS 180-1), one pass over the input without copying it.
#include "base/digest.h"

#include "base/regularfile.h"
#include "base/tstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadLE(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t LoadBE(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void StoreBE(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

void WriteHex(const unsigned char* bytes, int count, char* out) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < count; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  out[2 * count] = 0;
}

// ---- MD5 ----

struct MD5Context {
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint32_t count[2] = {0, 0};  // message bits, low word first
  unsigned char buffer[64];
};

#define MD5_STEP(f, a, b, c, d, x, s, t) \
  a += f(b, c, d) + (x) + (t);           \
  a = RotateLeft(a, s) + b

#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

void MD5Transform(uint32_t state[4], const unsigned char* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478);
  MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756);
  MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070db);
  MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceee);
  MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0faf);
  MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62a);
  MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613);
  MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501);
  MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8);
  MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7af);
  MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1);
  MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7be);
  MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122);
  MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193);
  MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438e);
  MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821);

  MD5_STEP(MD5_G, a, b, c, d, x[1], 5, 0xf61e2562);
  MD5_STEP(MD5_G, d, a, b, c, x[6], 9, 0xc040b340);
  MD5_STEP(MD5_G, c, d, a, b, x[11], 14, 0x265e5a51);
  MD5_STEP(MD5_G, b, c, d, a, x[0], 20, 0xe9b6c7aa);
  MD5_STEP(MD5_G, a, b, c, d, x[5], 5, 0xd62f105d);
  MD5_STEP(MD5_G, d, a, b, c, x[10], 9, 0x02441453);
  MD5_STEP(MD5_G, c, d, a, b, x[15], 14, 0xd8a1e681);
  MD5_STEP(MD5_G, b, c, d, a, x[4], 20, 0xe7d3fbc8);
  MD5_STEP(MD5_G, a, b, c, d, x[9], 5, 0x21e1cde6);
  MD5_STEP(MD5_G, d, a, b, c, x[14], 9, 0xc33707d6);
  MD5_STEP(MD5_G, c, d, a, b, x[3], 14, 0xf4d50d87);
  MD5_STEP(MD5_G, b, c, d, a, x[8], 20, 0x455a14ed);
  MD5_STEP(MD5_G, a, b, c, d, x[13], 5, 0xa9e3e905);
  MD5_STEP(MD5_G, d, a, b, c, x[2], 9, 0xfcefa3f8);
  MD5_STEP(MD5_G, c, d, a, b, x[7], 14, 0x676f02d9);
  MD5_STEP(MD5_G, b, c, d, a, x[12], 20, 0x8d2a4c8a);

  MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942);
  MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681);
  MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122);
  MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380c);
  MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44);
  MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9);
  MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60);
  MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70);
  MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6);
  MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fa);
  MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085);
  MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05);
  MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039);
  MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5);
  MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8);
  MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665);

  MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244);
  MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97);
  MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7);
  MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039);
  MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3);
  MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92);
  MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47d);
  MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1);
  MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4f);
  MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0);
  MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314);
  MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1);
  MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82);
  MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235);
  MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bb);
  MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void MD5Update(MD5Context& ctx, const unsigned char* input, size_t length) {
  size_t index = (ctx.count[0] >> 3) & 63;
  uint64_t bits = (uint64_t(ctx.count[1]) << 32 | ctx.count[0]) + uint64_t(length) * 8;
  ctx.count[0] = static_cast<uint32_t>(bits);
  ctx.count[1] = static_cast<uint32_t>(bits >> 32);

  size_t i = 0;
  if (index) {
    size_t fill = 64 - index;
    if (length < fill) {
      memcpy(ctx.buffer + index, input, length);
      return;
    }
    memcpy(ctx.buffer + index, input, fill);
    MD5Transform(ctx.state, ctx.buffer);
    i = fill;
  }
  for (; i + 64 <= length; i += 64) MD5Transform(ctx.state, input + i);
  if (i < length) memcpy(ctx.buffer, input + i, length - i);
}

void MD5Final(MD5Context& ctx, unsigned char digest[16]) {
  unsigned char bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<unsigned char>(ctx.count[0] >> (8 * i));
    bits[4 + i] = static_cast<unsigned char>(ctx.count[1] >> (8 * i));
  }
  static const unsigned char kPadding[64] = {0x80};
  size_t index = (ctx.count[0] >> 3) & 63;
  MD5Update(ctx, kPadding, index < 56 ? 56 - index : 120 - index);
  MD5Update(ctx, bits, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(ctx.state[i / 4] >> (8 * (i % 4)));
}

// ---- SHA-1 ----

// The message schedule lives in a 16-word ring; the rounds are unrolled five at a time so that
// the variables rotate by renaming instead of by moves.
#define SHA1_W(i) (w[(i) & 15] = RotateLeft(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1))
#define SHA1_F1(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_F2(b, c, d) ((b) ^ (c) ^ (d))
#define SHA1_F3(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
#define SHA1_ROUND(f, k, wi, a, b, c, d, e)            \
  e += RotateLeft(a, 5) + f(b, c, d) + (k) + (wi);   \
  b = RotateLeft(b, 30)
#define SHA1_FIVE(f, k, w0, w1, w2, w3, w4)        \
  SHA1_ROUND(f, k, w0, a, b, c, d, e);                \
  SHA1_ROUND(f, k, w1, e, a, b, c, d);                \
  SHA1_ROUND(f, k, w2, d, e, a, b, c);                \
  SHA1_ROUND(f, k, w3, c, d, e, a, b);                \
  SHA1_ROUND(f, k, w4, b, c, d, e, a)

void SHA1Transform(uint32_t state[5], const unsigned char* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBE(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  SHA1_FIVE(SHA1_F1, 0x5a827999, w[0], w[1], w[2], w[3], w[4]);
  SHA1_FIVE(SHA1_F1, 0x5a827999, w[5], w[6], w[7], w[8], w[9]);
  SHA1_FIVE(SHA1_F1, 0x5a827999, w[10], w[11], w[12], w[13], w[14]);
  SHA1_FIVE(SHA1_F1, 0x5a827999, w[15], SHA1_W(16), SHA1_W(17), SHA1_W(18), SHA1_W(19));
  for (int i = 20; i < 40; i += 5) {
    SHA1_FIVE(SHA1_F2, 0x6ed9eba1, SHA1_W(i), SHA1_W(i + 1), SHA1_W(i + 2), SHA1_W(i + 3), SHA1_W(i + 4));
  }
  for (int i = 40; i < 60; i += 5) {
    SHA1_FIVE(SHA1_F3, 0x8f1bbcdc, SHA1_W(i), SHA1_W(i + 1), SHA1_W(i + 2), SHA1_W(i + 3), SHA1_W(i + 4));
  }
  for (int i = 60; i < 80; i += 5) {
    SHA1_FIVE(SHA1_F2, 0xca62c1d6, SHA1_W(i), SHA1_W(i + 1), SHA1_W(i + 2), SHA1_W(i + 3), SHA1_W(i + 4));
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

char* MD5ToHex(const unsigned char digest[16]) {
  char* text = static_cast<char*>(malloc(33));
  if (text) WriteHex(digest, 16, text);
  return text;
}

char* MD5OfData(const unsigned char* data, uint32_t length) {
  MD5Context ctx;
  MD5Update(ctx, data, length);
  unsigned char digest[16];
  MD5Final(ctx, digest);
  return MD5ToHex(digest);
}

char* MD5OfFile(const char* utf8Path) {
  FILE* file = OpenRegularFile(utf8Path, "rb");
  if (!file) return nullptr;
  MD5Context ctx;
  // Large reads go straight from the kernel into the block: small ones cost a copy and a call
  // each, which made hashing a big file a fifth slower than md5sum.
  constexpr size_t kBlock = 128 * 1024;
  const std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
  size_t n;
  while ((n = fread(block.get(), 1, kBlock, file)) > 0) MD5Update(ctx, block.get(), n);
  fclose(file);
  unsigned char digest[16];
  MD5Final(ctx, digest);
  return MD5ToHex(digest);
}

void SHA1Digest(const unsigned char* data, int length, unsigned char digest[20]) {
  uint32_t state[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  size_t whole = size & ~size_t(63);
  for (size_t i = 0; i < whole; i += 64) SHA1Transform(state, data + i);

  // The tail, the 0x80 marker and the bit count fill one or two final blocks. The count
  // is 64 bits wide so that inputs of 512 MiB and more digest correctly.
  unsigned char tail[128] = {};
  size_t rest = size - whole;
  if (rest) memcpy(tail, data + whole, rest);
  tail[rest] = 0x80;
  size_t tailLength = rest < 56 ? 64 : 128;
  uint64_t bits = uint64_t(size) * 8;
  StoreBE(tail + tailLength - 8, static_cast<uint32_t>(bits >> 32));
  StoreBE(tail + tailLength - 4, static_cast<uint32_t>(bits));
  for (size_t i = 0; i < tailLength; i += 64) SHA1Transform(state, tail + i);

  for (int i = 0; i < 5; ++i) StoreBE(digest + 4 * i, state[i]);
}

void SHA1ToHex(const unsigned char digest[20], char out[41]) { WriteHex(digest, 20, out); }

void XorWithKeyDigest(unsigned char* bytes, size_t count, const TString& key, int* counter) {
  if (key.empty()) return;
  std::string utf8 = ToUTF8(key);
  char* digest = MD5OfData(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<uint32_t>(utf8.size()));
  if (!digest) return;
  int cycle = counter ? *counter : 0;
  unsigned position = 0;
  for (size_t i = 0; i < count; ++i) {
    if (cycle == 16) position = 0;
    // The mask only matters for a counter outside 0..16, which would otherwise run off the digest.
    bytes[i] ^= static_cast<unsigned char>(digest[position & 15]);
    ++position;
    cycle = cycle == 16 ? 1 : cycle + 1;
  }
  if (counter) *counter = cycle;
  free(digest);
}
