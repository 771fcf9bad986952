/*
 * Holds statement results as rows of text cells and moves them to and from script blocks, and
 * separately wraps bzip2 for files and memory buffers. Rows may differ in length, so a cell is
 * checked against its own row. The file functions work in fixed-size pieces and pair a path with
 * its ".bz2" copy: compressing keeps the source, while decompressing removes the copy. The buffer
 * functions do their work in one library call.
 */
#include "lobby/queryresult.h"

#include "lobby/lobbyformats.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <bzlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

CString CQueryResult::GetCell(int32_t row, int32_t column) const
{
  // The row is checked first because the last test already indexes m_Rows with it.
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= static_cast<int32_t>(m_Rows[row].size()))
    return {};
  return m_Rows[row][column];
}

CQueryResult::Row CQueryResult::GetRow(int32_t row) const
{
  return row >= 0 && row < GetRowCount() ? m_Rows[row] : Row();
}

void CQueryResult::Print(std::ostream& out) const
{
  for (const Row& row : m_Rows)
  {
    for (size_t cell = 0; cell < row.size(); ++cell)
      out << (cell > 0 ? " " : "") << row[cell].GetCharPtr();
    out << "\n";
  }
}

void CQueryResult::WriteMembers(ScriptWriter& writer) const
{
  for (const Row& row : m_Rows)
  {
    // Rows without cells are left out, so a result read back can have fewer rows than the one
    // written.
    if (row.empty())
      continue;
    writer.WriteKey(KEYWORD_ROW);
    writer.BeginBlock();
    for (const CString& cell : row)
      writer.Write(CutToToken(cell, writer.IsBinary()));
    writer.EndBlock();
  }
}

void CQueryResult::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_ROW)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  Row row;
  ReadListElements(reader, [&row](ScriptReader& in, int32_t)
  {
    CString cell;
    in.ReadString(cell);
    row.push_back(cell);
  });
  m_Rows.push_back(std::move(row));
}

namespace
{
void PrintOpenFailure(const char* path)
{
  std::printf("can't open [%s]\n", path);
  // Flushed so that this line is out before perror writes the reason to the other stream, stderr.
  std::fflush(stdout);
  std::perror("reason:");
}

constexpr size_t PIECE = 4096;
} // namespace

bool CompressFileBz2(int32_t blockSize, const char* path)
{
  const std::string source(path);
  const std::string compressed = source + ".bz2";
  std::error_code sourceError, compressedError;
  const auto sourceTime = std::filesystem::last_write_time(source, sourceError);
  const auto compressedTime = std::filesystem::last_write_time(compressed, compressedError);
  // An equal time counts as up to date. If either time cannot be read, for instance because there
  // is no copy yet, the copy is made anew.
  if (!sourceError && !compressedError && compressedTime >= sourceTime)
    return true;
  // The outdated copy goes before the source is opened, so a source that cannot be opened leaves
  // no old copy behind.
  std::remove(compressed.c_str());
  std::FILE* in = std::fopen(source.c_str(), "rb");
  if (in == nullptr)
  {
    PrintOpenFailure(path);
    return false;
  }
  // A block size outside 1 to 9 falls back to 9: 3 gives the mode "w3", while 0 or 12 gives "w9".
  const std::string mode = "w" + std::to_string(blockSize < 1 || blockSize > 9 ? 9 : blockSize);
  BZFILE* out = BZ2_bzopen(compressed.c_str(), mode.c_str());
  if (out == nullptr)
  {
    std::printf("can't bz2openstream\n");
    std::fclose(in);
    return false;
  }
  char piece[PIECE];
  size_t count = 0;
  while ((count = std::fread(piece, 1, sizeof piece, in)) > 0)
    BZ2_bzwrite(out, piece, static_cast<int>(count));
  BZ2_bzclose(out);
  std::fclose(in);
  return true;
}

bool DecompressFileBz2(const char* path)
{
  const std::string compressed = std::string(path) + ".bz2";
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr)
  {
    PrintOpenFailure(path);
    return false;
  }
  BZFILE* in = BZ2_bzopen(compressed.c_str(), "r");
  if (in == nullptr)
  {
    std::printf("can't bz2openstream\n");
    std::fclose(out);
    return false;
  }
  char piece[PIECE];
  for (;;)
  {
    const int count = BZ2_bzread(in, piece, sizeof piece);
    if (count <= 0)
      break;
    std::fwrite(piece, 1, static_cast<size_t>(count), out);
  }
  BZ2_bzclose(in);
  std::fclose(out);
  std::remove(compressed.c_str());
  return true;
}

bool CompressBufferBz2(char* target, uint32_t& capacity, const char* source, uint32_t length)
{
  // The library gets a local size, so capacity keeps the caller's value on failure, such as a
  // target too small for the output.
  unsigned int size = capacity;
  // The cast only meets the library's signature; the source is not written to. The closing zeros
  // mean no diagnostics and the default work factor.
  const int result = BZ2_bzBuffToBuffCompress(target, &size, const_cast<char*>(source), length, 9, 0, 0);
  if (result != BZ_OK)
    return false;
  capacity = size;
  return true;
}

bool DecompressBufferBz2(char* target, uint32_t& capacity, const char* source, uint32_t length)
{
  unsigned int size = capacity;
  const int result = BZ2_bzBuffToBuffDecompress(target, &size, const_cast<char*>(source), length, 0, 0);
  if (result != BZ_OK)
    return false;
  capacity = size;
  return true;
}
