#include "text/textdatabase.h"

#include "core/byteblob.h"
#include "core/log.h"
#include "text/localisedtext.h"

#include <cstring>
#include <string_view>

namespace
{
std::unique_ptr<CTextDatabase>& CurrentDatabase()
{
  static std::unique_ptr<CTextDatabase> database;
  return database;
}

const CParsedText& EmptyText()
{
  static const CParsedText empty;
  return empty;
}

// The two bytes backslash and "n" in a table cell stand for a line break.
CString ConvertLineBreaks(std::string_view cell)
{
  std::string text;
  text.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i)
  {
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n')
    {
      text += '\n';
      ++i;
    }
    else
      text += cell[i];
  }
  return CString(std::move(text));
}
} // namespace

CString CTextTag::Render(const LocalisedText& arguments, const STextGrammar& requested) const
{
  const CTextArgument* value = arguments.FindArgument(m_Name);
  if (value != nullptr)
    return value->ToString(requested);
  KLOG(LOG_KERNEL_DEBUG) << "Failed to find text key " << m_Name;
  return "NO_TEXT_FOR_KEY " + m_Name;
}

CParsedText::CParsedText(const CParsedText& other) { *this = other; }

CParsedText& CParsedText::operator=(const CParsedText& other)
{
  if (this != &other)
  {
    m_Pieces.clear();
    for (const auto& piece : other.m_Pieces)
      m_Pieces.push_back(piece->Clone());
  }
  return *this;
}

// Literal text and $NAME$ tags; a backslash keeps the byte after it literal (both bytes stay).
void CParsedText::Parse(const CString& text)
{
  m_Pieces.clear();
  const std::string& bytes = text.GetStdString();
  bool inTag = false;
  size_t segmentStart = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    const char c = bytes[i];
    if (!inTag && c == '\\')
    {
      ++i;
      continue;
    }
    if (c != '$')
      continue;
    const std::string segment = bytes.substr(segmentStart, i - segmentStart);
    if (!segment.empty())
    {
      if (inTag)
        m_Pieces.push_back(std::make_unique<CTextTag>(CString(segment)));
      else
        m_Pieces.push_back(std::make_unique<CTextLiteral>(CString(segment)));
    }
    inTag = !inTag;
    segmentStart = i + 1;
  }
  if (segmentStart < bytes.size())
  {
    const CString segment(bytes.substr(segmentStart));
    m_Pieces.push_back(std::make_unique<CTextLiteral>(segment));
    if (inTag)
      KLOG(LOG_KESTREL_ERROR) << "TEXT ERROR: The tag for $" << segment << "  ";
  }
}

CString CParsedText::Render(const LocalisedText& arguments, const STextGrammar& requested) const
{
  CString result;
  for (const auto& piece : m_Pieces)
    result += piece->Render(arguments, requested);
  return result;
}

CString CParsedText::GetSource() const
{
  CString result;
  for (const auto& piece : m_Pieces)
    result += piece->GetSource();
  return result;
}

void CTextEntry::AddForm(const STextGrammar& selector, const CString& text)
{
  STextForm form;
  form.selector = selector;
  form.text.Parse(text);
  m_Forms.push_back(std::move(form));
}

const CParsedText& CTextEntry::ChooseForm(const STextGrammar& requested) const
{
  if (m_Forms.empty())
    return EmptyText();
  const STextForm* best = &m_Forms.front();
  int32_t bestScore = 0;
  for (const STextForm& form : m_Forms)
  {
    const int32_t score = STextGrammar::Score(requested, form.selector);
    if (score > bestScore)
    {
      best = &form;
      bestScore = score;
    }
  }
  return best->text;
}

CString CTextEntry::Render(const STextGrammar& requested, const LocalisedText& arguments) const
{
  return ChooseForm(requested).Render(arguments, requested);
}

STextGrammar CTextEntry::GetGrammar(const STextGrammar& requested) const
{
  const CParsedText& text = ChooseForm(requested);
  return text.GetPieceCount() == 1 ? text.GetPiece(0)->GetGrammar() : STextGrammar{};
}

CTextEntry* CTextDatabase::FindOrCreateEntry(const CString& key)
{
  if (key.IsEmpty())
    return &m_NullEntry;
  std::unique_ptr<CTextEntry>& entry = m_Keys[key.GetStdString()];
  if (entry == nullptr)
    entry = std::make_unique<CTextEntry>();
  return entry.get();
}

bool CTextDatabase::HasKey(const CString& key) const
{
  return !key.IsEmpty() && m_Keys.find(key.GetStdString()) != m_Keys.end();
}

CTextDatabase* GetTextDatabase()
{
  std::unique_ptr<CTextDatabase>& database = CurrentDatabase();
  if (database == nullptr)
    database = std::make_unique<CTextDatabase>();
  return database.get();
}

// Rows end at LF; the key runs to the first ";", the text is the cell after the language-th ";" of the
// row's own line, closed by the next ";". The first row of a key wins; an empty text shows the key itself.
void CreateTextDatabase(const CByteBlob& blob, int32_t language)
{
  KLOG(LOG_KERNEL_RELEASE) << "Create table";
  const char* data = reinterpret_cast<const char*>(blob.GetData());
  const std::string_view text(data, data == nullptr ? 0 : strnlen(data, blob.GetSize()));

  auto database = std::make_unique<CTextDatabase>();
  KLOG(LOG_KERNEL_RELEASE) << "Create text database";
  size_t lineStart = 0;
  while (lineStart < text.size())
  {
    size_t lineEnd = text.find('\n', lineStart);
    const bool hasLineBreak = lineEnd != std::string_view::npos;
    if (!hasLineBreak)
      lineEnd = text.size();

    size_t keyEnd = text.find(';', lineStart);
    if (keyEnd == std::string_view::npos)
      keyEnd = text.size();
    const CString key(text.substr(lineStart, keyEnd - lineStart));

    std::string_view cell;
    if (language > 0 && hasLineBreak)
    {
      size_t open = lineStart;
      bool onLine = true;
      for (int32_t i = 0; i < language && onLine; ++i)
      {
        open = text.find(';', i == 0 ? lineStart : open + 1);
        onLine = open != std::string_view::npos && open < lineEnd;
      }
      if (onLine)
      {
        const size_t close = text.find(';', open + 1);
        if (close != std::string_view::npos)
          cell = text.substr(open + 1, close - open - 1);
      }
    }
    lineStart = lineEnd + 1;

    if (key.IsEmpty() || key[0] == '#')
      continue;
    CTextEntry* entry = database->FindOrCreateEntry(key);
    bool loadedBefore = false;
    for (const STextForm& form : entry->GetForms())
      loadedBefore = loadedBefore || form.selector.language > 0;
    if (loadedBefore)
      continue;
    const CString converted = ConvertLineBreaks(cell);
    entry->AddForm(STextGrammar{language, 0, 0, 0}, converted.IsEmpty() ? key : converted);
  }
  CurrentDatabase() = std::move(database);
}
