/*
 * Computes an MD5 digest from input that arrives in pieces of any size. update gathers bytes in a
 * 64-byte buffer and runs Transform on each full block, so the state depends on the bytes and not
 * on how they were split. finalize pads the message, adds its length and stores the digest; from
 * then on update refuses input, and only then do the digest readers answer. The constructors that
 * take a file or stream do all of this at once.
 */
#include "core/md5.h"

#include <cstring>
#include <iostream>

namespace
{
constexpr uint32_t ROTATIONS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(abs(sin(i + 1)) * 2^32), RFC 1321's table.
constexpr uint32_t CONSTANTS[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie between 1 and 31, as a shift by 32 is undefined; the table holds 4 to 23.
uint32_t Rotate(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

uint32_t LittleEndianWord(const unsigned char* bytes)
{
  // Assembled byte by byte, so the result is the same on any host: 78 56 34 12 gives 0x12345678.
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void PutLittleEndian(unsigned char* out, const uint32_t* words, int count)
{
  for (int i = 0; i < count; ++i)
    for (int b = 0; b < 4; ++b)
      out[i * 4 + b] = static_cast<unsigned char>(words[i] >> (8 * b));
}

void NotFinalized(const char* operation)
{
  std::cerr << operation << ":  Can't get digest if you haven't ";
  std::cerr << "finalized the digest!" << std::endl;
}
} // namespace

MD5::MD5()
    : m_State{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_Count{0, 0}, m_Buffer{}, m_Digest{},
      m_Finalized(false)
{
}

MD5::MD5(std::FILE* file) : MD5()
{
  update(file);
  finalize();
}

MD5::MD5(std::istream& stream) : MD5()
{
  update(stream);
  finalize();
}

MD5::MD5(std::ifstream& stream) : MD5()
{
  update(stream);
  finalize();
}

void MD5::update(const unsigned char* input, uint32_t length)
{
  if (m_Finalized)
  {
    std::cerr << "MD5::update:  Can't update a finalized digest!" << std::endl;
    return;
  }
  // m_Count holds the message length in bits, low word first. After 70 bytes it is 560, and 560 >>
  // 3 & 0x3f gives the 6 bytes waiting in the buffer.
  uint32_t index = (m_Count[0] >> 3) & 0x3f;
  const uint32_t bits = length << 3;
  m_Count[0] += bits;
  // An unsigned sum smaller than what was added has wrapped, so a carry goes to the high word. The
  // three bits that length << 3 pushed out follow below.
  if (m_Count[0] < bits)
    ++m_Count[1];
  m_Count[1] += length >> 29;

  const uint32_t space = 64 - index;
  uint32_t used = 0;
  if (length >= space)
  {
    std::memcpy(m_Buffer + index, input, space);
    Transform(m_Buffer);
    // With 60 bytes waiting and 100 arriving, 4 fill the buffer, one block is taken straight from
    // the input at 4, and the last 32 are kept.
    for (used = space; used + 63 < length; used += 64)
      Transform(input + used);
    index = 0;
  }
  if (length > used)
    std::memcpy(m_Buffer + index, input + used, length - used);
}

void MD5::update(std::FILE* file)
{
  unsigned char piece[PIECE];
  for (size_t count; (count = std::fread(piece, 1, PIECE, file)) > 0;)
    update(piece, static_cast<uint32_t>(count));
  std::fclose(file);
}

void MD5::update(std::istream& stream)
{
  char piece[PIECE];
  while (stream.good())
  {
    stream.read(piece, PIECE);
    // The last read usually comes up short and ends the loop, but the bytes it did get still
    // count.
    if (stream.gcount() > 0)
      update(reinterpret_cast<const unsigned char*>(piece), static_cast<uint32_t>(stream.gcount()));
  }
}

// The cast selects the istream overload; without it this function would call itself forever.
void MD5::update(std::ifstream& stream) { update(static_cast<std::istream&>(stream)); }

void MD5::finalize()
{
  if (m_Finalized)
  {
    std::cerr << "MD5::finalize:  Already finalized this digest!" << std::endl;
    return;
  }
  unsigned char bits[8];
  // Saved before the padding goes in, because update adds the padding to m_Count as well.
  PutLittleEndian(bits, m_Count, 2);
  static const unsigned char PADDING[64] = {0x80};
  const uint32_t index = (m_Count[0] >> 3) & 0x3f;
  // Fills up to byte 56 of a block, leaving 8 for the length. At least one byte is always added:
  // index 3 takes 53, index 56 takes a whole 64 and index 60 takes 60.
  update(PADDING, index < 56 ? 56 - index : 120 - index);
  update(bits, 8);
  PutLittleEndian(m_Digest, m_State, 4);
  // The block may hold the message's last bytes.
  std::memset(m_Buffer, 0, sizeof m_Buffer);
  m_Finalized = true;
}

unsigned char* MD5::raw_digest() const
{
  if (!m_Finalized)
  {
    NotFinalized("MD5::raw_digest");
    return nullptr;
  }
  unsigned char* copy = new unsigned char[16];
  std::memcpy(copy, m_Digest, 16);
  return copy;
}

char* MD5::hex_digest(char* buffer) const
{
  // One buffer per thread: a single shared one would hand two threads each other's digits.
  thread_local char own[33];
  char* out = buffer != nullptr ? buffer : own;
  if (!m_Finalized)
  {
    NotFinalized("MD5::hex_digest");
    out[0] = '\0';
    return out;
  }
  static const char DIGITS[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i)
  {
    out[i * 2] = DIGITS[m_Digest[i] >> 4];
    out[i * 2 + 1] = DIGITS[m_Digest[i] & 0x0f];
  }
  out[32] = '\0';
  return out;
}

std::ostream& operator<<(std::ostream& stream, MD5 context)
{
  // A local buffer leaves the thread's shared hex_digest text untouched.
  char text[33];
  return stream << context.hex_digest(text);
}

void MD5::Transform(const unsigned char block[64])
{
  uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = LittleEndianWord(block + i * 4);
  uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
  for (uint32_t i = 0; i < 64; ++i)
  {
    const uint32_t round = i / 16;
    uint32_t f, g;
    switch (round)
    {
    case 0:
      f = (b & c) | (~b & d);
      g = i;
      break;
    case 1:
      f = (b & d) | (c & ~d);
      // g picks the message word for the step: in this round i = 16 reads word 1 and i = 17 reads
      // word 6.
      g = (5 * i + 1) % 16;
      break;
    case 2:
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
      break;
    default:
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
      break;
    }
    const uint32_t next = b + Rotate(a + f + CONSTANTS[i] + x[g], ROTATIONS[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the state it started from, which is why the rounds work on
  // copies.
  m_State[0] += a;
  m_State[1] += b;
  m_State[2] += c;
  m_State[3] += d;
}
