// DiscFile and BufferedDiscFile: files of the real disc, by a real path (relative to the current folder or
// absolute). Disc files are always read in binary, so the CR of a CR LF reaches the reader.
#pragma once

#include "files/filestream.h"

#include <cstdio>
#include <memory>

class DiscFile : public FileStream
{
public:
  // mode: characters appended to the standard I/O opening mode ("wb"/"w" or "rb"). Writing creates the
  // missing folders of the path first. The wide form writes the mark FE FF first; read, it skips a mark it
  // finds (without one the file reads as 8-bit text).
  DiscFile(const CString& path, int32_t type, bool write, const CString& mode = CString());
  // Text form, no mode characters.
  DiscFile(const CString& path, bool write);
  DiscFile(const DiscFile&) = delete;
  DiscFile& operator=(const DiscFile&) = delete;
  ~DiscFile() override;

  uint8_t NextChar() override;
  // Reads GetLength bytes from the current position; a short read throws CFileException.
  bool ReadAll(CByteBlob& blob) override;
  // True when read, false at the end; a stream error throws.
  bool Read(void* buffer, int32_t count) override;
  // The rest of the file as text, lines joined by line feeds, into the blob's text.
  bool ReadText(CByteBlob& blob) override;
  void WriteString(const CString& text) override;
  void WriteLong(int32_t value) override;
  void WriteByte(uint8_t value) override;
  void WriteData(const void* buffer, int32_t count) override;
  bool IsGood() override;
  bool Seek(int32_t position) override;
  void SeekToEnd() override;
  bool Rewind() override;
  bool Flush() override;
  int32_t GetLength() override;
  std::FILE* GetHandle() override { return m_Stream; }
  // Sums from the current position (no rewind).
  uint32_t Checksum(int32_t count) override;

  const CString& GetPath() const { return m_Path; }

  // Creates the folder before each "/" that ends a non-empty part of the path; errors are ignored.
  static void MakeDirectories(const CString& path);

private:
  void Open(const CString& path, int32_t type, bool write, const CString& mode);

  std::FILE* m_Stream = nullptr;
  CString m_Path;
};

// Read-only, delivering characters from blocks of 20,480 bytes. Writes and typed reads are ignored and
// answer success: it serves NextChar and IsGood only.
class BufferedDiscFile : public FileStream
{
public:
  static constexpr int32_t BLOCK_SIZE = 20480;

  BufferedDiscFile(const CString& path, int32_t type, const CString& mode);
  explicit BufferedDiscFile(const CString& path);
  BufferedDiscFile(const BufferedDiscFile&) = delete;
  BufferedDiscFile& operator=(const BufferedDiscFile&) = delete;
  ~BufferedDiscFile() override;

  uint8_t NextChar() override;
  bool ReadAll(CByteBlob& blob) override { return true; }
  bool Read(void* buffer, int32_t count) override { return true; }
  void WriteString(const CString& text) override {}
  void WriteLong(int32_t value) override {}
  void WriteByte(uint8_t value) override {}
  void WriteData(const void* buffer, int32_t count) override {}
  bool IsGood() override;
  bool Seek(int32_t position) override { return true; }
  bool Rewind() override { return true; }
  bool Flush() override { return true; }
  int32_t GetLength() override { return 0; }

  const CString& GetPath() const { return m_Path; }

private:
  void Open(const CString& path, const CString& mode);

  std::FILE* m_Stream = nullptr;
  CString m_Path;
  std::unique_ptr<uint8_t[]> m_Buffer;
  int32_t m_Filled = 0;
  int32_t m_Position = BLOCK_SIZE;
};
