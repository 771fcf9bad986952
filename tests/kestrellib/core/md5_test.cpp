/*
 * Feeds the same bytes to MD5 whole, in pieces, from a FILE, from a stream and from a virtual
 * file, and expects one digest from all these routes. A context takes update calls, then one
 * finalize, and gives its digest only after that; the FILE and stream constructors do the whole
 * sequence themselves. The known digests anchor the byte form, and DigestOf then serves as the
 * reference for the other sources and for the threads.
 */
#include "core/md5.h"

#include "files/virtualfilesystem.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
std::string Hex(MD5& context)
{
  // 32 hexadecimal digits and the terminator.
  char text[33];
  return context.hex_digest(text);
}

// Passes data and size rather than a C string, so the zero bytes that Counting produces are hashed
// like any other.
std::string DigestOf(const std::string& bytes)
{
  MD5 context;
  context.update(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  context.finalize();
  return Hex(context);
}

// Bytes that differ from one position to the next, so a block taken from the wrong offset shows.
std::string Counting(size_t length)
{
  std::string bytes(length, '\0');
  // 7 is odd, so the values 3, 10, 17 ... pass through all 256 bytes before they repeat.
  for (size_t i = 0; i < length; ++i)
    bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

struct DigestCase
{
  std::string input;
  const char* digest;
};

// RFC 1321's test suite, then the lengths about the padding's bounds (the length field fits after 55 bytes,
// not after 56; a whole block at 64) and across a block.
const DigestCase CASES[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
};
} // namespace

TEST(MD5Test, DigestsMatchTheReferenceWhateverThePiecesTheInputComesIn)
{
  for (const DigestCase& c : CASES)
  {
    // The million-byte input would flood a failure message, so inputs over 80 bytes appear by
    // length alone.
    SCOPED_TRACE(c.input.size() > 80 ? std::to_string(c.input.size()) + " bytes" : "\"" + c.input + "\"");
    EXPECT_EQ(DigestOf(c.input), c.digest);

    const auto* bytes = reinterpret_cast<const unsigned char*>(c.input.data());
    MD5 byteByByte;
    for (size_t i = 0; i < c.input.size(); ++i)
      byteByByte.update(bytes + i, 1);
    byteByByte.finalize();
    EXPECT_EQ(Hex(byteByByte), c.digest);

    // Pieces that straddle the block bounds in every way: 1, 62, 3, 64, 129 ... bytes.
    MD5 uneven;
    // One round is 264 bytes, 8 more than four blocks, so the next round meets the block bounds at
    // shifted offsets. In the first round the pieces end at 1, 63, 66, 130, 259 and 264.
    const uint32_t sizes[] = {1, 62, 3, 64, 129, 5};
    size_t done = 0;
    for (size_t k = 0; done < c.input.size(); ++k)
    {
      // The last piece is cut to what is left, so done ends exactly at the size. An empty input
      // gets no update at all, just finalize.
      const uint32_t count = static_cast<uint32_t>(std::min<size_t>(sizes[k % 6], c.input.size() - done));
      uneven.update(bytes + done, count);
      done += count;
    }
    uneven.finalize();
    EXPECT_EQ(Hex(uneven), c.digest);
  }
}

TEST(MD5Test, TheDigestBytesAreTheHexadecimalFormsPairs)
{
  MD5 context;
  context.update(reinterpret_cast<const unsigned char*>("abc"), 3);
  context.finalize();
  // The caller owns the array that raw_digest returns; the array form of unique_ptr frees it with
  // delete[].
  std::unique_ptr<unsigned char[]> raw(context.raw_digest());
  ASSERT_NE(raw, nullptr);
  const unsigned char expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                      0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  // The range constructors take exactly 16 bytes, whatever their values.
  EXPECT_EQ(std::string(raw.get(), raw.get() + 16), std::string(expected, expected + 16));

  std::ostringstream out;
  out << context;
  EXPECT_EQ(out.str(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5Test, RuntimeFilesAndStreamsGiveTheByteFormsDigest)
{
  // Longer than two pieces and not a multiple of one.
  const std::string bytes = Counting(2 * MD5::PIECE + 77);
  const std::string expected = DigestOf(bytes);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Writing left the position at the end, and C requires a repositioning between a write and a
  // read on one stream.
  std::rewind(file);
  // The constructor also finalizes, so Hex works on it with no further call.
  MD5 fromFile(file); // closes the file
  EXPECT_EQ(Hex(fromFile), expected);

  std::istringstream stream(bytes);
  MD5 fromStream(stream);
  EXPECT_EQ(Hex(fromStream), expected);
}

class MD5FileTest : public TempFoldersTest
{
protected:
  void SetUp() override { MountRoot("md5file"); }
  void TearDown() override { Unmount(); }
};

TEST_F(MD5FileTest, AVirtualFileGivesTheByteFormsDigest)
{
  // No piece, exactly one, one byte into a second, and a third piece that falls short by 5 bytes.
  for (const size_t length : {size_t(0), size_t(MD5::PIECE), size_t(MD5::PIECE + 1), size_t(3 * MD5::PIECE - 5)})
  {
    SCOPED_TRACE(length);
    const std::string bytes = Counting(length);
    Put("piece.bin", bytes);
    VirtualFile file(CString("piece.bin"), FileStream::TYPE_BINARY, false);
    MD5 context;
    // Unlike the FILE and stream constructors, update leaves the context open, so finalize has to
    // follow.
    context.update(file);
    context.finalize();
    EXPECT_EQ(Hex(context), DigestOf(bytes));
  }
}

// Covers misuse on both sides of finalize: reading a digest before it, and calling update or
// finalize again after it.
TEST(MD5Test, MisuseWritesItsMessageAndChangesNothing)
{
  MD5 context;
  context.update(reinterpret_cast<const unsigned char*>("abc"), 3);

  testing::internal::CaptureStderr();
  char text[33] = "untouched";
  EXPECT_STREQ(context.hex_digest(text), "");
  EXPECT_EQ(context.raw_digest(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
            "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n");

  // The refused reads left the context open, so this finalize succeeds and fixes the digest of abc
  // that the last check expects.
  context.finalize();
  testing::internal::CaptureStderr();
  context.update(reinterpret_cast<const unsigned char*>("d"), 1);
  context.update(reinterpret_cast<const unsigned char*>("e"), 1);
  context.finalize();
  std::istringstream stream(Counting(MD5::PIECE + 1)); // two pieces, one message each
  context.update(stream);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MD5::update:  Can't update a finalized digest!\n"
            "MD5::update:  Can't update a finalized digest!\n"
            "MD5::finalize:  Already finalized this digest!\n"
            "MD5::update:  Can't update a finalized digest!\n"
            "MD5::update:  Can't update a finalized digest!\n");
  EXPECT_EQ(Hex(context), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5Test, ThreadsWithoutABufferEachKeepTheirOwnText)
{
  // Each thread takes its text, waits until the other has taken its own, then reads it again.
  std::barrier both(2);
  // Each thread writes its own element and the main thread reads them after both joins, so the
  // strings need no lock.
  std::string seen[2];
  auto run = [&](int index, const char* input) {
    MD5 context;
    context.update(reinterpret_cast<const unsigned char*>(input), 1);
    context.finalize();
    // The pointer is read again after the barrier, when both threads have asked for their text; a
    // buffer shared between them would show one digest in both results.
    const char* text = context.hex_digest();
    both.arrive_and_wait();
    seen[index] = text;
  };
  std::thread first(run, 0, "a");
  std::thread second(run, 1, "b");
  first.join();
  second.join();
  EXPECT_EQ(seen[0], DigestOf("a"));
  EXPECT_EQ(seen[1], DigestOf("b"));
}
