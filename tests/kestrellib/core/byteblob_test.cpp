/*
 * Exercises a byte buffer that also carries a text and a list of 16-bit characters. Each test
 * builds its own blobs, changes them through append, resize, decode or file calls, and compares
 * the whole content afterwards. Two rules run through the cases: growth happens at the end, and
 * refused input leaves the earlier bytes as they were.
 */
#include "core/byteblob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

TEST(ByteBlobTest, AppendsAndCopiesWithItsText)
{
  CByteBlob blob("ab", 2);
  blob.Append(static_cast<uint8_t>('c'));
  CByteBlob other("de", 2);
  blob.Append(other);
  // A null pointer with a zero count is accepted and adds nothing, so the size below is 2 + 1 + 2
  // = 5.
  blob.Append(nullptr, 0);
  blob.SetText("note");
  ASSERT_EQ(blob.GetSize(), 5u);
  EXPECT_EQ(std::string(blob.GetData(), blob.GetData() + 5), "abcde");
  EXPECT_EQ(blob.GetAt(4), 'e');
  // Index 5 is one past the last byte; the getter answers 0 there.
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
    // Integer division rounds up to whole groups: n = 3 gives 5 / 3 * 4 = 4 characters, n = 4
    // gives 6 / 3 * 4 = 8.
    EXPECT_EQ(text.GetLength(), static_cast<int>((n + 2) / 3 * 4));
    // Starting from junk shows that decoding replaces the content; for n = 0 the empty text has to
    // clear it.
    CByteBlob back("junk", 4);
    back.FromBase64Text(text);
    EXPECT_EQ(back.GetBytes(), blob.GetBytes());
  }
}

TEST(ByteBlobTest, BadBase64LeavesTheBlobAsItWas)
{
  CByteBlob blob("keep", 4);
  // In turn: a length that is no multiple of 4, a character outside the alphabet, too much
  // padding, and padding before the end. One blob serves all four, so damage from one case would
  // still show in the next.
  for (const char* bad : {"Zm9", "Zm9*", "Z===", "Zg==Zg=="})
  {
    SCOPED_TRACE(bad);
    EXPECT_THROW(blob.FromBase64Text(bad), std::runtime_error);
    EXPECT_EQ(std::string(blob.GetData(), blob.GetData() + blob.GetSize()), "keep");
  }
}

namespace
{
// Builds from a pointer range, not a C string, so zero bytes inside the blob take part in the
// comparison.
std::string Bytes(const CByteBlob& blob) { return std::string(blob.GetData(), blob.GetData() + blob.GetSize()); }
} // namespace

// Swapping copy construction for assignment changes what the receiver holds: the text and the wide
// characters travel only with assignment.
TEST(ByteBlobTest, CopyTakesTheBytesOnlyAssignmentTakesAll)
{
  CByteBlob blob("abc", 3);
  blob.SetText("note");
  blob.PushBackWide(0x20AC);
  const CByteBlob copy(blob);
  EXPECT_EQ(Bytes(copy), "abc");
  EXPECT_TRUE(copy.GetText().IsEmpty());
  EXPECT_TRUE(copy.GetWideChars().empty());

  CByteBlob assigned;
  assigned = blob;
  EXPECT_EQ(assigned.GetText(), "note");
  EXPECT_EQ(assigned.GetWideChars(), std::vector<uint16_t>{0x20AC});
}

TEST(ByteBlobTest, GrowsAndShrinksAtItsEnd)
{
  // An unsigned number reserves capacity and leaves the size at 0; the smaller Reserve below must
  // not give that room back.
  CByteBlob blob(100u);
  EXPECT_TRUE(blob.IsEmpty());
  EXPECT_GE(blob.GetBytes().capacity(), 100u);
  blob.Reserve(10);
  EXPECT_GE(blob.GetBytes().capacity(), 100u);

  blob.PopBack();
  EXPECT_TRUE(blob.IsEmpty());
  const uint8_t array[] = {'x', 'y'};
  blob.Append(std::begin(array), std::end(array));
  const CByteBlob other("pq", 2);
  blob.Append(other.GetBytes().begin(), other.GetBytes().end());
  blob.PushBack('!');
  blob.PopBack();
  // AppendString also stores the terminating zero: "ab" adds three bytes and "" adds one, so 4 + 3
  // + 1 = 8.
  blob.AppendString("ab");
  blob.AppendString("");
  EXPECT_EQ(Bytes(blob), std::string("xypqab\0\0", 8));
}

TEST(ByteBlobTest, AppendDecimalGivesExactlyFourBytes)
{
  const struct
  {
    int32_t value;
    const char* bytes;
  } cases[] = {{7, "7\0\0\0"}, {0, "0\0\0\0"}, {123456, "1234"}, {-5, "-5\0\0"}, {-1234, "-123"}, {INT32_MIN, "-214"}};
  // The decimal text is padded with zeros or cut to four bytes. 123456 becomes "1234", so longer
  // numbers cannot be read back from the blob.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.value);
    CByteBlob blob("<", 1);
    blob.AppendDecimal(c.value);
    EXPECT_EQ(Bytes(blob), "<" + std::string(c.bytes, 4));
  }
}

TEST(ByteBlobTest, SliceStaysInsideTheBlob)
{
  CByteBlob blob("abc", 3);
  blob.SetText("not sliced");
  const struct
  {
    uint32_t from;
    uint32_t to;
    const char* bytes;
  } cases[] = {{0, 2, "ab"}, {1, 100, "bc"}, {3, 3, ""}, {0, 3, "abc"}, {2, 1, ""}, {5, 9, ""}, {4, 2, ""}};
  // The range is half open and cut to the size: 1..100 of three bytes gives "bc". A reversed
  // range, or one that starts beyond the end, gives an empty blob.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    const CByteBlob slice = blob.Slice(c.from, c.to);
    EXPECT_EQ(Bytes(slice), c.bytes);
    EXPECT_TRUE(slice.GetText().IsEmpty());
  }
}

TEST(ByteBlobTest, AppendBase64TextAddsToWhatIsThere)
{
  // A CString is decoded as Base64 here, unlike the pointer and length constructor, which takes
  // bytes as they are.
  CByteBlob blob(CString("AP8="));
  EXPECT_EQ(Bytes(blob), std::string("\x00\xFF", 2));
  blob.AppendBase64Text("YWJj");
  blob.AppendBase64Text("");
  // The literal is split because a hex escape would swallow the letters "abc" as further digits.
  EXPECT_EQ(Bytes(blob), std::string("\x00\xFF" "abc", 5));
  try
  {
    blob.AppendBase64Text("YWJjZ");
    FAIL() << "five characters were taken";
  }
  catch (const std::runtime_error& error)
  {
    EXPECT_STREQ(error.what(), "Invalid source, size is not a multiple of 4");
  }
  EXPECT_EQ(blob.GetSize(), 5u);
  EXPECT_THROW(CByteBlob(CString("YW*j")), std::runtime_error);
}

namespace
{
// A file of the shape AppendFile reads: a length and an exact read that may fail or throw.
struct SStubFile
{
  std::string content;
  bool fails = false;
  bool throws = false;
  int32_t GetLength() const { return static_cast<int32_t>(content.size()); }
  bool Read(void* buffer, int32_t count)
  {
    if (throws)
      throw std::runtime_error("read failed");
    if (fails)
      return false;
    std::memcpy(buffer, content.data(), static_cast<size_t>(count));
    return true;
  }
};
} // namespace

TEST(ByteBlobTest, AppendFileAddsAllOrNothing)
{
  CByteBlob blob("head:", 5);
  SStubFile file{"body"};
  EXPECT_TRUE(blob.AppendFile(file));
  SStubFile empty;
  EXPECT_TRUE(blob.AppendFile(empty));
  EXPECT_EQ(Bytes(blob), "head:body");

  // The second field makes Read return false, the third makes it throw.
  SStubFile failing{"lost", true};
  EXPECT_FALSE(blob.AppendFile(failing));
  SStubFile throwing{"lost", false, true};
  EXPECT_THROW(blob.AppendFile(throwing), std::runtime_error);
  // Neither way of failing may leave a trace of the four bytes announced by GetLength.
  EXPECT_EQ(Bytes(blob), "head:body");
}
