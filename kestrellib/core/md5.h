// MD5: the message digest of RFC 1321 over bytes given in pieces, from a runtime file, a stream or a file of
// the virtual file system, as 16 raw bytes or 32 lower-case hexadecimal digits. The lobby's password and the
// achievements' checksum text use it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>

class MD5
{
public:
  // The size of a piece the file and stream forms read at a time.
  static constexpr uint32_t PIECE = 1024;

  MD5();
  // These digest the whole input and finalise. The runtime file is closed.
  explicit MD5(std::FILE* file);
  explicit MD5(std::istream& stream);
  explicit MD5(std::ifstream& stream);

  void update(const unsigned char* input, uint32_t length);
  // Reads until a read gives nothing, then closes the file.
  void update(std::FILE* file);
  // While the stream is good.
  void update(std::istream& stream);
  void update(std::ifstream& stream);
  // A file of the virtual file system (or any file with its length and exact reads), piece by piece; the file
  // layer sits above this one, so it is taken by its shape.
  template <class File>
    requires requires(File& file, char* buffer) {
      file.GetLength();
      file.Read(buffer, int32_t{});
    }
  void update(File& file)
  {
    char piece[PIECE];
    const int64_t length = file.GetLength();
    for (int64_t done = 0; done < length;)
    {
      const int32_t count = static_cast<int32_t>(std::min<int64_t>(PIECE, length - done));
      file.Read(piece, count);
      update(reinterpret_cast<const unsigned char*>(piece), static_cast<uint32_t>(count));
      done += count;
    }
  }

  void finalize();
  // A copy of the 16 digest bytes that the caller owns and deletes with delete[]; nullptr before finalize.
  unsigned char* raw_digest() const;
  // The 32 digits and a terminating zero into the buffer (33 bytes or more); without one into a buffer of the
  // calling thread's own, which the thread's next call overwrites. Empty before finalize.
  char* hex_digest(char* buffer = nullptr) const;

  friend std::ostream& operator<<(std::ostream& stream, MD5 context);

private:
  void Transform(const unsigned char block[64]);

  uint32_t m_State[4];
  uint32_t m_Count[2];
  unsigned char m_Buffer[64];
  unsigned char m_Digest[16];
  bool m_Finalized;
};
