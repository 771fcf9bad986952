// FileStream: the engine's abstract file. A character source with push-back and line counting for the
// lexer, typed writes for the script writer, exact reads, seeking, length and checksum. Every kind of file
// implements it: VirtualFile, DiscFile, BufferedDiscFile, MemoryFile. Failures throw CFileException.
#pragma once

#include "core/string.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CByteBlob;

class FileStream
{
public:
  // The form of a file.
  enum EType : int32_t
  {
    TYPE_BINARY = 0, // bytes pass unchanged
    TYPE_TEXT = 1,   // line feeds are written as CR LF
    TYPE_WIDE = 2,   // 16-bit characters after a byte-order mark
  };

  virtual ~FileStream() = default;

  // The new current character; 0xFF once the end was reached (tell the end by IsGood, not by the byte).
  virtual uint8_t NextChar() = 0;
  virtual bool ReadAll(CByteBlob& blob) = 0;
  virtual bool Read(void* buffer, int32_t count) = 0;
  // The rest of the file as text into the blob's text; only disc files read it, the others answer true.
  virtual bool ReadText(CByteBlob& blob) { return true; }
  virtual void WriteString(const CString& text) = 0;
  virtual void WriteLong(int32_t value) = 0;
  virtual void WriteByte(uint8_t value) = 0;
  virtual void WriteData(const void* buffer, int32_t count) = 0;
  virtual bool IsGood() = 0;
  virtual bool Seek(int32_t position) { return false; }
  virtual void SeekToEnd() {}
  virtual bool Rewind() { return false; }
  virtual bool Flush() { return false; }
  virtual int32_t GetLength() = 0;
  virtual std::FILE* GetHandle() { return nullptr; }
  // count -1 sums the whole file.
  virtual uint32_t Checksum(int32_t count) { return 0; }

  // The next NextChar keeps the current character.
  void PushBack() { m_PushedBack = true; }
  uint8_t GetCurrent() const { return m_Current; }
  int32_t GetLine() const { return m_Line; }
  void SetLine(int32_t line) { m_Line = line; }
  int32_t GetType() const { return m_Type; }
  bool IsWide() const { return m_Wide; }
  bool IsWrite() const { return m_Write; }
  bool IsBinary() const { return m_Binary; }
  const CString& GetName() const { return m_Name; }

protected:
  FileStream(int32_t type, bool write, const CString& name)
      : m_Type(type), m_Wide(type == TYPE_WIDE), m_Write(write), m_Binary(type == TYPE_BINARY), m_Name(name)
  {
  }

  // The common start of NextChar: leaving a line feed counts a line (a pushed-back one too; the reader
  // compensates), and a pending push-back is consumed. True when the current character stays.
  bool StepLine()
  {
    if (m_Current == '\n')
      ++m_Line;
    if (m_PushedBack)
    {
      m_PushedBack = false;
      return true;
    }
    return false;
  }

  // The bytes to write for a text: in text forms each line feed becomes CR LF, except one that already
  // follows a CR (also when that CR ended the previous write), so CR LF never turns into CR CR LF.
  std::string TranslateLineEnds(const CString& text);

  int32_t m_Type;
  int32_t m_Line = 1;
  bool m_Wide;
  uint8_t m_Current = 0;
  bool m_PushedBack = false;
  bool m_Write;
  bool m_Binary;
  CString m_Name;
  // The last byte a text write produced, so a CR LF split over two writes stays one line end.
  char m_LastWritten = 0;
};

// The running sums of the file checksum: both modulo 65,535 by a single subtraction, so a sum of exactly
// 65,535 stays. The result is s1 * 65,536 + s2.
class CFileChecksum
{
public:
  void Add(const uint8_t* data, size_t count);
  uint32_t GetValue() const { return m_S1 * 65536u + m_S2; }

private:
  uint32_t m_S1 = 0;
  uint32_t m_S2 = 0;
};
