// CQueryResult: what a statement on the lobby database gives back, rows of text cells read by row and column;
// and the compressed copies of whole files and buffers made with bzip2.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <ostream>
#include <vector>

class CQueryResult : public CPersistent
{
public:
  using Row = std::vector<CString>;

  // Empty outside the rows or outside the row's cells.
  CString GetCell(int32_t row, int32_t column) const;
  Row GetRow(int32_t row) const;
  int32_t GetRowCount() const { return static_cast<int32_t>(m_Rows.size()); }
  bool IsEmpty() const { return m_Rows.empty(); }
  void AddRow(const Row& row) { m_Rows.push_back(row); }
  // A line per row, the cells separated by one blank.
  void Print(std::ostream& out) const;

  // "row" and a block of the row's cells, each cut to its token (CutToToken), for each row with cells.
  void WriteMembers(ScriptWriter& writer) const override;
  // Each "row" appends a row of the block's strings; other keys are skipped as "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<Row> m_Rows;
};

// The file's compressed copy, path + ".bz2", with the block size digit (1 to 9); true when the copy was newer
// already or was written. Failures print "can't open [path]" or "can't bz2openstream".
bool CompressFileBz2(int32_t blockSize, const char* path);
// The file restored from path + ".bz2", which is then deleted.
bool DecompressFileBz2(const char* path);
// One call of the library's buffer operations; capacity becomes the length produced. Block size 9.
bool CompressBufferBz2(char* target, uint32_t& capacity, const char* source, uint32_t length);
bool DecompressBufferBz2(char* target, uint32_t& capacity, const char* source, uint32_t length);
