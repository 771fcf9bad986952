// Test helper: readers over text or bytes in memory, and writers into memory, for the data language.
#pragma once

#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

// A reader over a memory file named name, holding bytes; binary picks the binary lexer.
inline std::unique_ptr<ScriptReader> MakeReader(const std::string& bytes, bool binary = false,
                                                const char* name = "test.txt")
{
  auto* blob = new CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
  auto* file = new MemoryFile(blob, false, binary ? FileStream::TYPE_BINARY : FileStream::TYPE_TEXT, true);
  file->SetName(name);
  Lexer* lexer = binary ? static_cast<Lexer*>(new BinaryLexer(file, true)) : new TextLexer(file, true);
  return std::make_unique<ScriptReader>(lexer, ScriptReader::FALLBACK_FILE_NAME, true);
}

// A writer into a memory file; Bytes() gives what it wrote.
class MemoryWriter
{
public:
  explicit MemoryWriter(bool binary)
      : m_File(&m_Blob, true, binary ? FileStream::TYPE_BINARY : FileStream::TYPE_TEXT, false), m_Writer(&m_File, false)
  {
  }

  ScriptWriter& Writer() { return m_Writer; }
  void Reserve(size_t bytes) { m_Blob.Reserve(static_cast<uint32_t>(std::min<size_t>(bytes, UINT32_MAX))); }
  size_t GetSize() const { return m_Blob.GetSize(); }
  std::string Bytes() const
  {
    return std::string(reinterpret_cast<const char*>(m_Blob.GetData()), m_Blob.GetSize());
  }

private:
  CByteBlob m_Blob;
  MemoryFile m_File;
  ScriptWriter m_Writer;
};

// The members an object writes, as one line: each written line without indentation or line end, then ";".
template <typename T> std::string WrittenMembers(const T& object, bool binary = false)
{
  MemoryWriter out(binary);
  object.WriteMembers(out.Writer());
  std::string text;
  for (const char c : out.Bytes())
    if (c == '\n')
      text += ';';
    else if (c != '\r' && c != '\t')
      text += c;
  return text;
}
