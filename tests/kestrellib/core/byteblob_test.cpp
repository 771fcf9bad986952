#include "core/byteblob.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(ByteBlobTest, AppendsAndCopiesWithItsText)
{
  CByteBlob blob("ab", 2);
  blob.Append(static_cast<uint8_t>('c'));
  CByteBlob other("de", 2);
  blob.Append(other);
  blob.Append(nullptr, 0);
  blob.SetText("note");
  ASSERT_EQ(blob.GetSize(), 5u);
  EXPECT_EQ(std::string(blob.GetData(), blob.GetData() + 5), "abcde");
  EXPECT_EQ(blob.GetAt(4), 'e');
  EXPECT_EQ(blob.GetAt(5), 0);

  CByteBlob copy;
  copy = blob;
  EXPECT_EQ(copy.GetBytes(), blob.GetBytes());
  EXPECT_EQ(copy.GetText(), "note");
  blob.Resize(7);
  EXPECT_EQ(blob.GetAt(6), 0);
}

TEST(ByteBlobTest, Base64RoundTripsShortBlobs)
{
  const char* expected[] = {"", "AA==", "AP8=", "AP+A", "AP+Afw=="};
  const uint8_t bytes[] = {0x00, 0xFF, 0x80, 0x7F};
  for (uint32_t n = 0; n <= 4; ++n)
  {
    SCOPED_TRACE(n);
    const CByteBlob blob(bytes, n);
    const CString text = blob.ToBase64Text();
    EXPECT_EQ(text, expected[n]);
    EXPECT_EQ(text.GetLength(), static_cast<int>((n + 2) / 3 * 4));
    CByteBlob back("junk", 4);
    back.FromBase64Text(text);
    EXPECT_EQ(back.GetBytes(), blob.GetBytes());
  }
}

TEST(ByteBlobTest, BadBase64LeavesTheBlobAsItWas)
{
  CByteBlob blob("keep", 4);
  for (const char* bad : {"Zm9", "Zm9*", "Z===", "Zg==Zg=="})
  {
    SCOPED_TRACE(bad);
    EXPECT_THROW(blob.FromBase64Text(bad), std::runtime_error);
    EXPECT_EQ(std::string(blob.GetData(), blob.GetData() + blob.GetSize()), "keep");
  }
}
