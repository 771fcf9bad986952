/*
 * Turns semicolon-separated tables into the keyed entries that localised texts render from.
 * JoinTextFiles gathers the files into one blob, CreateTextDatabase reads one language's column of
 * it into a CTextTable, and Load splits each cell into forms on the entry of its key. Entries sit
 * in a chained hash table whose nodes never move, because texts keep pointers to them. One
 * database is current at a time, and creating a new one destroys the old with its entries.
 */
#include "text/textdatabase.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The index is the language number and also the column that CTextTable::Read takes, so the order
// must match the table's columns; column 0 holds the keys.
const char* const LANGUAGE_NAMES[TEXT_LANGUAGE_COUNT] = {
    "CODE",    "ENGLISH", "FRENCH",    "GERMAN", "POLISH",    "SPANISH", "ITALIAN",
    "SWEDISH", "CZECH",   "HUNGARIAN", "DUTCH",  "PORTUGESE", "RUSSIAN", "FINNISH",
};

// What the achievement library is told for each language; some languages only have their name.
const char* const LANGUAGE_LOCALE_CODES[TEXT_LANGUAGE_COUNT] = {
    "CODE",  "en_US",     "fr_FR", "de_DE", "pl_PL",     "sp_SP", "it_IT",
    "sv_SE", "CZECH",     "HUNGARIAN", "DUTCH", "PORTUGESE", "ru_RU", "FINNISH",
};

// "$" and the byte 0x80 open and close pairs alike, so one switch counts them together.
const char* const PAIR_BYTES = "$\x80";

std::unique_ptr<CTextDatabase>& CurrentDatabase()
{
  static std::unique_ptr<CTextDatabase> database;
  return database;
}

// The two bytes backslash and "n" in a table cell stand for a line break.
CString ConvertLineBreaks(const CString& cell)
{
  const std::string& bytes = cell.GetStdString();
  if (bytes.find("\\n") == std::string::npos)
    return cell;
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    // The bound check lets a backslash at the very end of the cell through unchanged.
    if (bytes[i] == '\\' && i + 1 < bytes.size() && bytes[i + 1] == 'n')
    {
      text += '\n';
      ++i;
    }
    else
      text += bytes[i];
  }
  return CString(std::move(text));
}
} // namespace

CString GetLanguageName(int32_t index)
{
  return index >= 0 && index < TEXT_LANGUAGE_COUNT ? CString(LANGUAGE_NAMES[index]) : CString();
}

CString GetLanguageLocaleCode(int32_t index)
{
  return index >= 0 && index < TEXT_LANGUAGE_COUNT ? CString(LANGUAGE_LOCALE_CODES[index]) : CString();
}

void CTextTable::Read(std::string_view text, int32_t language)
{
  // The table ends at the first zero byte; without one, find answers npos and min keeps the full
  // size.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  m_Keys.clear();
  m_Texts.clear();
  size_t lineStart = 0;
  while (lineStart < text.size())
  {
    size_t lineEnd = text.find('\n', lineStart);
    const bool hasLineEnd = lineEnd != std::string_view::npos;
    if (!hasLineEnd)
      lineEnd = text.size();

    const size_t keyEnd = std::min(text.find(';', lineStart), text.size());
    m_Keys.emplace_back(text.substr(lineStart, keyEnd - lineStart));

    std::string_view cell;
    // Language 0 reads keys alone, and a last line without a line break gets an empty text.
    if (language > 0 && hasLineEnd)
    {
      // The cell must open on the row's own line; it closes at the next ";" even on a later line.
      size_t open = lineStart;
      bool onLine = true;
      for (int32_t i = 0; i < language && onLine; ++i)
      {
        // Steps to the semicolon that opens the wanted cell. In "A;one;un;" language 2 finds
        // positions 1 and 5, and the cell runs from 6 up to the semicolon at 8: "un". A failed
        // search gives npos, which is not below lineEnd, so the loop stops before adding 1 to it.
        open = text.find(';', i == 0 ? lineStart : open + 1);
        onLine = open < lineEnd;
      }
      if (onLine)
      {
        const size_t close = text.find(';', open + 1);
        if (close != std::string_view::npos)
          cell = text.substr(open + 1, close - open - 1);
      }
    }
    m_Texts.emplace_back(cell);
    lineStart = lineEnd + 1;
  }
}

const CString& CTextTable::GetText(size_t row) const { return row < m_Texts.size() ? m_Texts[row] : GetEmptyString(); }

// Unlike Read, this confines each row to its own line and accepts a last line without a line
// break. A cell counts only when a semicolon closes it, so column 2 of "A;one;un" is empty.
void CTextTable::ParseTable(std::string_view text, int32_t column)
{
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  m_Keys.clear();
  m_Texts.clear();
  size_t lineStart = 0;
  while (lineStart < text.size())
  {
    const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    m_Keys.emplace_back(line.substr(0, std::min(line.find(';'), line.size())));
    std::string_view cell;
    size_t open = line.find(';');
    for (int32_t field = 1; field <= column && open != std::string_view::npos; ++field)
    {
      const size_t close = line.find(';', open + 1);
      if (close != std::string_view::npos && field == column)
        cell = line.substr(open + 1, close - open - 1);
      open = close;
    }
    m_Texts.emplace_back(cell);
    lineStart = lineEnd + 1;
  }
}

CTextTable::SRow CTextTable::GetRow(size_t row) const
{
  if (row >= m_Keys.size())
    return SRow{};
  return SRow{m_Keys[row], GetText(row)};
}

void CTextTable::AppendRow(const SRow& row)
{
  // Rows read with a missing text cell still pair up before the new one.
  m_Texts.resize(m_Keys.size());
  m_Keys.push_back(row.key);
  m_Texts.push_back(row.text);
}

// Column 0 searches the keys and column 1 the texts, from the top, so the first of several equal
// rows is found.
int32_t CTextTable::FindRow(int32_t column, const CString& text) const
{
  if (column != 0 && column != 1)
    return -1;
  for (size_t row = 0; row < m_Keys.size(); ++row)
    if ((column == 0 ? m_Keys[row] : GetText(row)).GetStdString() == text.GetStdString())
      return static_cast<int32_t>(row);
  return -1;
}

void CTextTable::Sort()
{
  std::vector<SRow> rows;
  for (size_t row = 0; row < m_Keys.size(); ++row)
    rows.push_back(GetRow(row));
  // The run of "#" rows at the top stays in place and in order. The sort starts at the first other
  // row, so a "#" row further down is sorted along with the rest.
  const auto comment = std::find_if(rows.begin(), rows.end(), [](const SRow& row) { return !row.key.GetStdString().starts_with('#'); });
  std::stable_sort(comment, rows.end(), [](const SRow& a, const SRow& b) {
    if (a.key.GetStdString() != b.key.GetStdString())
      return a.key.GetStdString() < b.key.GetStdString();
    return a.text.GetStdString() < b.text.GetStdString();
  });
  m_Keys.clear();
  m_Texts.clear();
  for (const SRow& row : rows)
    AppendRow(row);
}

// Each text gets a closing semicolon, without which ParseTable would not take the cell when
// reading column 1 back.
CString CTextTable::ToText() const
{
  std::string text;
  for (size_t row = 0; row < m_Keys.size(); ++row)
    text += m_Keys[row].GetStdString() + ";" + GetText(row).GetStdString() + ";\n";
  return CString(text);
}

CTextDatabase::CTextDatabase() : m_NullEntry(this), m_Buckets(std::make_unique<SNode*[]>(BUCKET_COUNT)) {}

CTextDatabase::~CTextDatabase() = default;

void CTextDatabase::Load(const CTextTable& table, int32_t language)
{
  KLOG(LOG_TEXT_WARNINGS) << "Text-log for language: " << GetLanguageName(language) << "\n\n";
  for (size_t row = 0; row < table.GetRowCount(); ++row)
  {
    const CString& key = table.GetKey(row);
    if (key.IsEmpty())
      continue; // the null entry shows nothing, whatever a row without key says
    if (key[0] == '#')
    {
      m_CommentRows.push_back({key, table.GetText(row)});
      continue;
    }
    CTextEntry* entry = FindOrCreateEntry(key);
    bool loadedBefore = false;
    // A form with a language above 0 shows that a table row has already filled this entry. The
    // first row of a key wins; later ones are logged and skipped.
    for (const STextForm& form : entry->GetForms())
      loadedBefore = loadedBefore || form.selector.language > 0;
    if (loadedBefore)
    {
      KLOG(LOG_TEXT_WARNINGS) << "Duplicate text-key \"" << key << "\".\n";
      continue;
    }
    const CString text = ConvertLineBreaks(table.GetText(row));
    if (!text.IsEmpty())
      AddForms(text, entry, language);
    else
    {
      KLOG(LOG_TEXT_WARNINGS) << "Empty key \"" << key << "\" found.\n";
      // The key stands in for the missing text, so the gap shows on screen as the key.
      AddForms(key, entry, language);
    }
  }
  KLOG(LOG_TEXT_WARNINGS) << "\n\n" << std::string(59, '*') << "\n\n\n";
}

CTextDatabase::SNode* CTextDatabase::Find(const CString& key) const
{
  for (SNode* node = m_Buckets[key.Hash() % m_BucketCount]; node != nullptr; node = node->next)
    if (node->key == key)
      return node;
  return nullptr;
}

CTextEntry* CTextDatabase::FindOrCreateEntry(const CString& key)
{
  if (key.IsEmpty())
    return &m_NullEntry;
  if (SNode* node = Find(key))
    return &node->entry;
  // Grows once the chains average two nodes. This must come before the reference to the bucket
  // head is taken, because growing replaces the bucket array.
  if (static_cast<uint32_t>(m_KeyCount) >= 2 * m_BucketCount)
    GrowBuckets();
  SNode*& head = m_Buckets[key.Hash() % m_BucketCount];
  // The node is allocated on its own, so its entry keeps its address when m_Nodes or the buckets
  // grow. It takes the old head as its next node before it becomes the head itself.
  m_Nodes.push_back(std::make_unique<SNode>(SNode{key, CTextEntry(this), head}));
  head = m_Nodes.back().get();
  ++m_KeyCount;
  return &head->entry;
}

void CTextDatabase::GrowBuckets()
{
  // Each key's bucket depends on the count, so all chains are rebuilt from m_Nodes, which owns the
  // nodes; 7 buckets would become 31.
  m_BucketCount = m_BucketCount * 4 + 3;
  m_Buckets = std::make_unique<SNode*[]>(m_BucketCount);
  // Each key once: the order within a chain decides nothing.
  for (const std::unique_ptr<SNode>& node : m_Nodes)
  {
    SNode*& head = m_Buckets[node->key.Hash() % m_BucketCount];
    node->next = head;
    head = node.get();
  }
}

bool CTextDatabase::HasKey(const CString& key) const { return !key.IsEmpty() && Find(key) != nullptr; }

// The answer points into the stored key, not the argument, and is valid as long as this database
// lives.
const char* CTextDatabase::GetKeyText(const char* key) const
{
  if (key == nullptr)
    return nullptr;
  const SNode* node = Find(CString(key));
  return node != nullptr ? node->key.GetCharPtr() : nullptr;
}

void CTextDatabase::AddForms(const CString& text, CTextEntry* entry, int32_t language)
{
  if (text.IsEmpty())
    return;
  for (const CString& part : text.SplitUnnested(PAIR_BYTES, PAIR_BYTES))
  {
    // The mark separates a form's wording from its tags: found at 5, it leaves characters 0 to 4
    // as the wording and everything from 6 on as tags. Without a mark the whole part is the
    // wording.
    const int tags = part.FindUnnested(0, TEXT_VARIANT_BYTE_2, PAIR_BYTES, PAIR_BYTES);
    STextGrammar selector;
    if (tags >= 0)
      selector = STextGrammar::FromTags(part.Mid(tags + 1, part.GetLength()));
    // Set after the tags are parsed, so the language is that of the loaded column whatever the
    // tags say.
    selector.language = language;
    entry->AddForm(selector, tags >= 0 ? part.Mid(0, tags) : part);
  }
}

// Never null: before any table is loaded an empty database is made, in which GetText can register
// its keys.
CTextDatabase* GetTextDatabase()
{
  std::unique_ptr<CTextDatabase>& database = CurrentDatabase();
  if (database == nullptr)
    database = std::make_unique<CTextDatabase>();
  return database.get();
}

void CreateTextDatabase(const CByteBlob& blob, int32_t language)
{
  KLOG(LOG_KERNEL_RELEASE) << "Create table" << std::endl;
  CTextTable table;
  table.Read(std::string_view(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize()), language);
  KLOG(LOG_KERNEL_RELEASE) << "Create text database" << std::endl;
  auto database = std::make_unique<CTextDatabase>();
  database->Load(table, language);
  // Replaced only after loading has finished, so an exception before this point leaves the old
  // database in use. Texts made from the old entries must not be rendered afterwards.
  CurrentDatabase() = std::move(database);
}

// Files are appended in the order of the paths with nothing between them, so a file needs a final
// line break to keep its last row apart from the next file's first. As Load keeps the first row of
// a key, earlier paths take precedence.
void JoinTextFiles(const CArray<CString>& paths, CByteBlob& blob)
{
  for (const CString& path : paths)
  {
    std::unique_ptr<VirtualFile> file;
    try
    {
      file = std::make_unique<VirtualFile>(path, 0, false);
    }
    catch (const CFileException&)
    {
      continue; // the file system has logged it
    }
    try
    {
      // Read into a separate blob first, so a file that fails part way adds nothing to the result
      // and the loop goes on with the next path.
      CByteBlob bytes;
      file->ReadAll(bytes);
      blob.Append(bytes);
    }
    catch (const CFileException& e)
    {
      KLOG(LOG_KESTREL_ERROR) << e.GetDescription() << std::endl;
    }
  }
}
