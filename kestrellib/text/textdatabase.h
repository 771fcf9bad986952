// The text database: the texts of every localisation key in the chosen language, read from the joined
// ".csv" tables and parsed once into forms (text/textsyntax.h). One database is current at a time.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "text/textgrammar.h"
#include "text/textsyntax.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CByteBlob;

// Languages by column of the localisation tables: 0 "CODE" (the key column), 1 "ENGLISH" ... 13 "FINNISH".
inline constexpr int32_t TEXT_LANGUAGE_COUNT = 14;
// The empty text outside 0 to 13.
CString GetLanguageName(int32_t index);
// The locale code the achievement library is given ("en_US", "sp_SP", "CZECH"...); empty outside 0 to 13.
CString GetLanguageLocaleCode(int32_t index);

// The key column and one language column of the joined tables. Lines end at LF; a row's key runs to the
// first ";"; its text is the cell after the language-th ";" of its own line, closed by the next ";"
// wherever that lies. A line that does not reach its cell, or the last line without LF, has the empty text.
//
// As the localisation table it also parses a file's text by the fields of each line alone, sorts, searches,
// compares and writes its rows back.
class CTextTable
{
public:
  struct SRow
  {
    CString key;
    CString text;
    bool operator==(const SRow& other) const { return key == other.key && text == other.text; }
  };

  // The text ends at the first zero byte.
  void Read(std::string_view text, int32_t language);
  // Lines end at LF; the key runs to the line's first ";", and the text is field column of the line, each field
  // closed by ";" (1 is the first after the key). A line without that many closed fields has the empty text.
  void ParseTable(std::string_view text, int32_t column);
  size_t GetRowCount() const { return m_Keys.size(); }
  // 2 with rows, else 0.
  size_t GetColumnCount() const { return m_Keys.empty() ? 0 : 2; }
  const CString& GetKey(size_t row) const { return m_Keys[row]; }
  // The empty text beyond the text column.
  const CString& GetText(size_t row) const;
  // Empty cells outside the table.
  SRow GetRow(size_t row) const;
  void AppendRow(const SRow& row);
  // The first row whose key (column 0) or text (column 1) is the text, byte for byte; -1 when none is.
  int32_t FindRow(int32_t column, const CString& text) const;
  // The leading rows whose key begins with "#" stay first, in their order; the rest follow by key, then text,
  // equal rows in their order.
  void Sort();
  bool Equals(const CTextTable& other) const { return m_Keys == other.m_Keys && m_Texts == other.m_Texts; }
  // One line a row, each cell closed by ";" and the line by LF: the form ParseTable reads back.
  CString ToText() const;

private:
  std::vector<CString> m_Keys;
  std::vector<CString> m_Texts;
};

class CTextDatabase
{
public:
  static constexpr uint32_t BUCKET_COUNT = 511;

  struct SCommentRow
  {
    CString key;
    CString text;
  };

  CTextDatabase();
  ~CTextDatabase();
  CTextDatabase(const CTextDatabase&) = delete;
  CTextDatabase& operator=(const CTextDatabase&) = delete;

  // Fills an empty database from a table for one language: the first row of a key wins, an empty text
  // shows the key itself, rows whose key begins with "#" are comments. Logs on "Text warnings".
  void Load(const CTextTable& table, int32_t language);

  // The null entry for the empty key; otherwise the key's entry, made without forms when absent.
  CTextEntry* FindOrCreateEntry(const CString& key);
  bool HasKey(const CString& key) const;
  // The database's own copy of the key, valid as long as the database; null when absent.
  const char* GetKeyText(const char* key) const;
  CTextEntry* GetNullEntry() { return &m_NullEntry; }
  const CParsedText& GetEmptyText() const { return m_EmptyText; }
  int32_t GetKeyCount() const { return m_KeyCount; }
  const std::vector<SCommentRow>& GetCommentRows() const { return m_CommentRows; }

  // Splits a table cell into its forms at "~" outside "$" and 0x80 pairs; each form may end in 0xBD and
  // grammar tags. Every form gets the language as its selector's language.
  void AddForms(const CString& text, CTextEntry* entry, int32_t language);

private:
  struct SNode
  {
    CString key;
    CTextEntry entry;
    SNode* next;
  };

  SNode* Find(const CString& key) const;
  // More chains once the keys outnumber them twice: a world's thousands of province names keep each chain short.
  void GrowBuckets();

  CParsedText m_EmptyText;
  CTextEntry m_NullEntry;
  std::vector<SCommentRow> m_CommentRows;
  // Chains of the key table; a new key goes to the head of its chain. The nodes are owned by m_Nodes.
  std::unique_ptr<SNode*[]> m_Buckets;
  uint32_t m_BucketCount = BUCKET_COUNT;
  std::vector<std::unique_ptr<SNode>> m_Nodes;
  int32_t m_KeyCount = 0;
};

// The current database; an empty one is made on first use.
CTextDatabase* GetTextDatabase();
// Reads the joined localisation tables for one language column and makes the result the current database;
// the previous one and every entry of it are destroyed.
void CreateTextDatabase(const CByteBlob& blob, int32_t language);

// The bytes of the files, read whole through the virtual file system and joined in the given order with
// nothing between them. A file that cannot be read is logged and left out.
void JoinTextFiles(const CArray<CString>& paths, CByteBlob& blob);
