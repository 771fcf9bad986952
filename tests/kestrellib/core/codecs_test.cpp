/*
 * Checks the hex, Base32 and Base64 codecs through three shared function shapes: encode, decode
 * and buffer size. Encode and Decode ask the size function for a buffer, run the codec and hand
 * back a string, while ErrorOf turns a thrown error into its message. The tests can therefore
 * compare plain strings for known vectors, round trips and refused input alike.
 */
#include "core/codecs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Encoder = uint32_t (*)(char*, const uint8_t*, uint32_t);
using Decoder = uint32_t (*)(uint8_t*, const char*, uint32_t);
using Size = uint32_t (*)(uint32_t);

// The size function has to be exact for encoding: the count returned by the codec must equal the
// length it predicted.
std::string Encode(Encoder encode, Size size, const std::string& bytes)
{
  std::string out(size(static_cast<uint32_t>(bytes.size())), '?');
  // The codecs refuse a null output even at length 0, so empty input and output point at real
  // single bytes here.
  const uint8_t none = 0;
  const auto* in = bytes.empty() ? &none : reinterpret_cast<const uint8_t*>(bytes.data());
  char spare = 0;
  EXPECT_EQ(encode(out.empty() ? &spare : out.data(), in, static_cast<uint32_t>(bytes.size())), out.size());
  return out;
}

std::string Decode(Decoder decode, Size size, const std::string& text)
{
  // The decoded size is an upper bound: "Zg==" asks for 3 bytes but yields 1, and the returned
  // count cuts the rest. The extra byte keeps the vector from being empty, where data() could be
  // null.
  std::vector<uint8_t> out(size(static_cast<uint32_t>(text.size())) + 1);
  const uint32_t real = decode(out.data(), text.c_str(), static_cast<uint32_t>(text.size()));
  return std::string(out.begin(), out.begin() + real);
}

// Only std::runtime_error is caught; another exception type leaves this helper and fails the test.
std::string ErrorOf(const std::function<void()>& call)
{
  try
  {
    call();
  }
  catch (const std::runtime_error& e)
  {
    return e.what();
  }
  return "no error";
}

struct SVector
{
  const char* bytes;
  const char* base32;
  const char* base64;
};

// RFC 4648, section 10.
const SVector RFC_VECTORS[] = {
    {"", "", ""},
    {"f", "MY======", "Zg=="},
    {"fo", "MZXQ====", "Zm8="},
    {"foo", "MZXW6===", "Zm9v"},
    {"foob", "MZXW6YQ=", "Zm9vYg=="},
    {"fooba", "MZXW6YTB", "Zm9vYmE="},
    {"foobar", "MZXW6YTBOI======", "Zm9vYmFy"},
};
} // namespace

TEST(CodecsTest, RfcVectorsBothWays)
{
  for (const SVector& v : RFC_VECTORS)
  {
    SCOPED_TRACE(v.bytes);
    EXPECT_EQ(Encode(Base32Encode, Base32EncodedSize, v.bytes), v.base32);
    EXPECT_EQ(Encode(Base64Encode, Base64EncodedSize, v.bytes), v.base64);
    EXPECT_EQ(Decode(Base32Decode, Base32DecodedSize, v.base32), v.bytes);
    EXPECT_EQ(Decode(Base64Decode, Base64DecodedSize, v.base64), v.bytes);
  }
}

TEST(CodecsTest, AllByteValuesRoundTrip)
{
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  // Seven lengths in a row cover each remainder of the 3-byte and 5-byte groups, and so each
  // amount of padding. Byte 255 takes part only at length 256.
  for (size_t length = 250; length <= 256; ++length)
  {
    const std::string part = bytes.substr(0, length);
    EXPECT_EQ(Decode(HexDecode, HexDecodedSize, Encode(HexEncode, HexEncodedSize, part)), part);
    EXPECT_EQ(Decode(Base32Decode, Base32DecodedSize, Encode(Base32Encode, Base32EncodedSize, part)), part);
    EXPECT_EQ(Decode(Base64Decode, Base64DecodedSize, Encode(Base64Encode, Base64EncodedSize, part)), part);
  }
}

TEST(CodecsTest, HexIsUpperCaseAndDecodesLeniently)
{
  EXPECT_EQ(Encode(HexEncode, HexEncodedSize, "\x01\xAB\xff"), "01ABFF");
  EXPECT_EQ(Decode(HexDecode, HexDecodedSize, "01abFf"), "\x01\xAB\xff");
  // A character outside the digits counts as 255, cut to 8 bits with the next digit.
  EXPECT_EQ(Decode(HexDecode, HexDecodedSize, "G0"), "\xF0");
  // The first byte is above 127, negative where char is signed, and must still count as 255: 255 *
  // 16 + 1 = 0xFF1, cut to 0xF1. The literal is split to keep the "1" out of the escape.
  EXPECT_EQ(Decode(HexDecode, HexDecodedSize, "\xE9"
                                              "1"),
            "\xF1");
}

TEST(CodecsTest, Base32AcceptsLowerCase)
{
  EXPECT_EQ(Decode(Base32Decode, Base32DecodedSize, "mzxw6ytb"), "fooba");
}

TEST(CodecsTest, SizesAndErrors)
{
  EXPECT_EQ(HexEncodedSize(3), 6u);
  // Five bytes make eight characters, so 6 bytes need two groups, 16 characters.
  EXPECT_EQ(Base32EncodedSize(6), 16u);
  EXPECT_EQ(Base64EncodedSize(4), 8u);
  EXPECT_EQ(Base64DecodedSize(8), 6u);

  uint8_t out[16];
  char text[16];
  const uint8_t in[1] = {0};
  EXPECT_EQ(ErrorOf([&] { HexEncode(nullptr, in, 0); }), "Invalid parameter");
  EXPECT_EQ(ErrorOf([&] { Base64Encode(text, nullptr, 1); }), "Invalid parameter");
  // The buffers are tested before the length.
  EXPECT_EQ(ErrorOf([&] { Base64Decode(nullptr, "abc", 3); }), "Invalid parameter");
  // The size functions throw as well, so a caller that sizes a buffer from outside text has to
  // expect the error before decoding starts.
  EXPECT_EQ(ErrorOf([&] { HexDecodedSize(3); }), "Invalid source, size is not a multiple of 2");
  EXPECT_EQ(ErrorOf([&] { HexDecode(out, "abc", 3); }), "Invalid source, size is not a multiple of 2");
  EXPECT_EQ(ErrorOf([&] { Base32Decode(out, "MZXW6YT", 7); }), "Invalid source, size is not a multiple of 8");
  EXPECT_EQ(ErrorOf([&] { Base64DecodedSize(5); }), "Invalid source, size is not a multiple of 4");
  // Zero is a multiple of 4, so empty text is valid and writes nothing.
  EXPECT_EQ(Base64Decode(out, "", 0), 0u);
}

TEST(CodecsTest, Base64RefusesWhatIsNotBase64)
{
  const struct
  {
    // A std::string keeps the zero byte in the "Zm\0v" case; as a C string it would end after two
    // characters and give the length error instead.
    std::string text;
    const char* error;
  } cases[] = {
      {"Zm9", "Invalid source, size is not a multiple of 4"},
      {"Zm-v", "Invalid source, character outside the alphabet"},
      {"Zm9 ", "Invalid source, character outside the alphabet"},
      {"Zm9\xFF", "Invalid source, character outside the alphabet"},
      {std::string("Zm\0v", 4), "Invalid source, character outside the alphabet"},
      {"Zg==Zg==", "Invalid source, misplaced padding"},
      {"Z===", "Invalid source, misplaced padding"},
      {"Zm=v", "Invalid source, misplaced padding"},
      {"====", "Invalid source, misplaced padding"},
  };
  // Padding is valid only as the last one or two characters of the whole text. Hence "Zm=v" fails
  // for data after the sign, and "Zg==Zg==" although each half would decode alone.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    uint8_t out[8];
    EXPECT_EQ(ErrorOf([&] { Base64Decode(out, c.text.data(), static_cast<uint32_t>(c.text.size())); }), c.error);
  }
}
