#include "core/codecs.h"

#include <array>
#include <stdexcept>
#include <string>

namespace
{
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr char BASE32_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567=";
constexpr char BASE64_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr uint8_t INVALID = 0xFF;
constexpr uint8_t BASE32_PAD = 32;
constexpr uint8_t BASE64_PAD = 64;

using DecodeTable = std::array<uint8_t, 128>;

// digits: the alphabet, the pad character included; foldLower: lower-case letters count as upper case.
constexpr DecodeTable MakeTable(const char* digits, bool foldLower)
{
  DecodeTable table{};
  for (auto& entry : table)
    entry = INVALID;
  for (uint8_t i = 0; digits[i] != '\0'; ++i)
  {
    const char c = digits[i];
    table[static_cast<unsigned char>(c)] = i;
    if (foldLower && c >= 'A' && c <= 'Z')
      table[static_cast<unsigned char>(c - 'A' + 'a')] = i;
  }
  return table;
}

constexpr DecodeTable HEX_TABLE = MakeTable(HEX_DIGITS, true);
constexpr DecodeTable BASE32_TABLE = MakeTable(BASE32_DIGITS, true);
constexpr DecodeTable BASE64_TABLE = MakeTable(BASE64_DIGITS, false);

// Codes of 128 and above lie outside every alphabet.
uint8_t Lookup(const DecodeTable& table, char c)
{
  const unsigned char code = static_cast<unsigned char>(c);
  return code < table.size() ? table[code] : INVALID;
}

void CheckBuffers(const void* output, const void* input)
{
  if (output == nullptr || input == nullptr)
    throw std::runtime_error("Invalid parameter");
}

// Writes each group of groupBytes bytes as digits of digitBits bits each, the first bits first; a short last group
// gets the digits that its bits reach into, then pad digits to the group's full count.
uint32_t EncodeGroups(char* output, const uint8_t* input, uint32_t count, const char* digits, uint32_t groupBytes,
                      uint32_t digitBits, uint8_t pad)
{
  CheckBuffers(output, input);
  const uint32_t groupDigits = groupBytes * 8 / digitBits;
  const uint64_t mask = (uint64_t{1} << digitBits) - 1;
  uint32_t written = 0;
  for (uint32_t start = 0; start < count; start += groupBytes)
  {
    const uint32_t bytes = count - start < groupBytes ? count - start : groupBytes;
    uint64_t bits = 0;
    for (uint32_t k = 0; k < groupBytes; ++k)
      bits = (bits << 8) | (k < bytes ? input[start + k] : 0);
    const uint32_t used = (bytes * 8 + digitBits - 1) / digitBits;
    for (uint32_t k = 0; k < groupDigits; ++k)
      output[written++] = k < used ? digits[(bits >> (digitBits * (groupDigits - 1 - k))) & mask] : digits[pad];
  }
  return written;
}

// The groups of a decoder's input, which must hold whole groups of groupDigits characters.
uint32_t WholeGroups(uint32_t count, uint32_t groupDigits)
{
  if (count % groupDigits != 0)
    throw std::runtime_error("Invalid source, size is not a multiple of " + std::to_string(groupDigits));
  return count / groupDigits;
}

// Hands the table entries of each group of GroupDigits characters to decodeGroup(values, out, last), which
// writes the group's groupBytes bytes at out and answers how many of them are real; answers their sum.
template <uint32_t GroupDigits, typename TDecode>
uint32_t DecodeGroups(uint8_t* output, const char* input, uint32_t count, const DecodeTable& table, uint32_t groupBytes,
                      TDecode decodeGroup)
{
  CheckBuffers(output, input);
  const uint32_t groups = WholeGroups(count, GroupDigits);
  uint32_t real = 0;
  for (uint32_t group = 0; group < groups; ++group)
  {
    std::array<uint32_t, GroupDigits> values;
    for (uint32_t k = 0; k < GroupDigits; ++k)
      values[k] = Lookup(table, input[group * GroupDigits + k]);
    real += decodeGroup(values, output + group * groupBytes, group + 1 == groups);
  }
  return real;
}
} // namespace

uint32_t HexEncodedSize(uint32_t count) { return count * 2; }

uint32_t HexEncode(char* output, const uint8_t* input, uint32_t count)
{
  CheckBuffers(output, input);
  for (uint32_t i = 0; i < count; ++i)
  {
    output[2 * i] = HEX_DIGITS[input[i] >> 4];
    output[2 * i + 1] = HEX_DIGITS[input[i] & 0x0F];
  }
  return count * 2;
}

uint32_t HexDecodedSize(uint32_t count) { return WholeGroups(count, 2); }

uint32_t HexDecode(uint8_t* output, const char* input, uint32_t count)
{
  return DecodeGroups<2>(output, input, count, HEX_TABLE, 1, [](const auto& v, uint8_t* out, bool) {
    *out = static_cast<uint8_t>(v[0] * 16 + v[1]);
    return 1u;
  });
}

uint32_t Base32EncodedSize(uint32_t count) { return (count + 4) / 5 * 8; }

uint32_t Base32Encode(char* output, const uint8_t* input, uint32_t count)
{
  return EncodeGroups(output, input, count, BASE32_DIGITS, 5, 5, BASE32_PAD);
}

uint32_t Base32DecodedSize(uint32_t count) { return WholeGroups(count, 8) * 5; }

// Lenient: characters outside the alphabet count as 255 and the arithmetic keeps what it gives.
uint32_t Base32Decode(uint8_t* output, const char* input, uint32_t count)
{
  return DecodeGroups<8>(output, input, count, BASE32_TABLE, 5, [](const auto& v, uint8_t* out, bool) {
    const auto [a, b, c, d, e, f, g, h] = v;
    out[0] = static_cast<uint8_t>(a * 8 + (b / 4 % 8));
    out[1] = static_cast<uint8_t>(b * 64 + ((c * 2) & 0x3E) + (d / 16 % 2));
    out[2] = static_cast<uint8_t>(d * 16 + (e / 2 % 16));
    out[3] = static_cast<uint8_t>(e * 128 + ((f * 4) & 0x7C) + (g / 8 % 4));
    out[4] = static_cast<uint8_t>(g * 32 + (h % 32));
    if (h != BASE32_PAD)
      return 5u;
    if (f != BASE32_PAD)
      return 4u;
    if (e != BASE32_PAD)
      return 3u;
    return c != BASE32_PAD ? 2u : 1u;
  });
}

uint32_t Base64EncodedSize(uint32_t count) { return (count + 2) / 3 * 4; }

uint32_t Base64Encode(char* output, const uint8_t* input, uint32_t count)
{
  return EncodeGroups(output, input, count, BASE64_DIGITS, 3, 6, BASE64_PAD);
}

uint32_t Base64DecodedSize(uint32_t count) { return WholeGroups(count, 4) * 3; }

uint32_t Base64Decode(uint8_t* output, const char* input, uint32_t count)
{
  return DecodeGroups<4>(output, input, count, BASE64_TABLE, 3, [](const auto& v, uint8_t* out, bool last) {
    for (const uint32_t value : v)
      if (value == INVALID)
        throw std::runtime_error("Invalid source, character outside the alphabet");
    // Padding may only end the last group: "x===" and "xy=z" are refused.
    const int pads = (v[3] == BASE64_PAD) + (v[2] == BASE64_PAD);
    if (v[0] == BASE64_PAD || v[1] == BASE64_PAD || (v[2] == BASE64_PAD && v[3] != BASE64_PAD) ||
        (pads > 0 && !last))
      throw std::runtime_error("Invalid source, misplaced padding");
    const uint32_t bits = (v[0] << 18) | (v[1] << 12) | ((v[2] & 0x3F) << 6) | (v[3] & 0x3F);
    out[0] = static_cast<uint8_t>(bits >> 16);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits);
    return 3u - static_cast<uint32_t>(pads);
  });
}
