/*
 * Holds trees of named nodes with typed properties and reads and writes them in a text and a
 * binary form, told apart by the first four bytes. ReadFile loads the whole file into one
 * zero-terminated buffer, and CAssetReader adds the nodes and properties in the order it meets
 * them, each property going to the node added last. A single number is kept inside the property
 * itself, while strings and longer arrays lie in a malloc block the property owns. Writing builds
 * the whole output in memory, a node's properties before its children, and stores it in one call.
 */
#include "scene/assetnode.h"

#include "core/log.h"
#include "core/numberscan.h"
#include "core/zoralloca.h"
#include "files/virtualfilesystem.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

static_assert(std::endian::native == std::endian::little, "the binary form is read and written in place");

namespace
{
constexpr char TEXT_HEAD[] = "@@t@";
constexpr char BINARY_HEAD[] = "@@b@";
constexpr int32_t HEAD_SIZE = 4;

void CopyName(char* target, int32_t size, const char* name, size_t length)
{
  // One byte is held back for the terminator: with size 8, "abcdefghij" is kept as "abcdefg" and a
  // zero byte. A shorter name has the rest of the field zeroed.
  const size_t kept = std::min(length, static_cast<size_t>(size - 1));
  std::memcpy(target, name, kept);
  std::memset(target + kept, 0, size - kept);
}

void CopyName(char* target, int32_t size, const char* name)
{
  // strnlen looks at no more than size characters, and a null name becomes an empty one.
  CopyName(target, size, name != nullptr ? name : "", name != nullptr ? strnlen(name, size) : 0);
}

// Whitespace of the text form: the control codes, the blank and 0x7F.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Replaces each pair of the two characters, left to right without overlaps, by the second one; answers the
// new length.
size_t Unescape(char* text, size_t length, char first, char second)
{
  // The text is compacted in place, which works because out never runs ahead of in. With '/' as
  // both characters "a///b" becomes "a//b": the first two slashes merge, and the third has no
  // partner and stays.
  size_t out = 0;
  for (size_t in = 0; in < length; ++in)
  {
    if (text[in] == first && in + 1 < length && text[in + 1] == second)
      ++in;
    text[out++] = text[in];
  }
  return out;
}

void AppendEscaped(std::string& out, const char* text)
{
  std::string escaped(text);
  // Slashes have to be doubled first; otherwise the slashes put before quotes and line feeds would
  // be doubled too. The text a/" becomes a//" in the first pass and a///" in the second.
  const std::pair<const char*, const char*> escapes[] = {{"/", "//"}, {"\"", "/\""}, {"\n", "/\n"}};
  for (const auto& [from, to] : escapes)
  {
    std::string next;
    for (char c : escaped)
      if (c == *from)
        next += to;
      else
        next += c;
    escaped.swap(next);
  }
  out += escaped;
}

void AppendWord(std::string& out, const void* word)
{
  out.append(static_cast<const char*>(word), 4);
}

void AppendInt(std::string& out, int32_t value) { AppendWord(out, &value); }

// Reads one file's bytes (terminated by a zero byte past its length, and changed in place) into a tree.
class CAssetReader
{
public:
  // The buffer is kept by pointer and the path by reference, so both have to outlive the reader.
  CAssetReader(CAssetNode& root, char* buffer, size_t length, const CString& path)
      : m_Root(root), m_Buffer(buffer), m_End(buffer + length), m_Path(path)
  {
  }

  void Read()
  {
    if (m_End - m_Buffer < HEAD_SIZE)
      return;
    // Without the binary head the file is taken as text, and ReadText starts behind the first four
    // bytes.
    if (std::memcmp(m_Buffer, BINARY_HEAD, HEAD_SIZE) == 0)
      ReadBinary();
    else
      ReadText();
  }

private:
  // The node of the header at the depth, or none when the way to its parent breaks off.
  CAssetNode* AddHeader(int32_t depth, const char* name, size_t length)
  {
    // Depth 1 adds to the root, and each further level goes down through the last child. After [a]
    // and [[b]], a header [[[c]]] passes through a and b and adds c below b. Directly after [a] it
    // finds no child of a, so nothing is added and the properties that follow go to a.
    CAssetNode* parent = &m_Root;
    for (int32_t step = 1; step < depth; ++step)
    {
      if (parent->GetChildren().empty())
        return nullptr;
      parent = const_cast<CAssetNode*>(&parent->GetChildren().back());
    }
    std::string cut(name, std::min(length, static_cast<size_t>(CAssetNode::NAME_SIZE - 1)));
    return parent->AddChild(cut.c_str());
  }

  // The node of the last header that was kept: the last child all the way down.
  CAssetNode& Owner()
  {
    CAssetNode* node = &m_Root;
    while (!node->GetChildren().empty())
      node = const_cast<CAssetNode*>(&node->GetChildren().back());
    return *node;
  }

  std::string CutName(const char* name, size_t length) const
  {
    return std::string(name, std::min(length, static_cast<size_t>(CAssetProperty::NAME_SIZE - 1)));
  }

  // --- The text form ---

  void ReadText()
  {
    char* p = m_Buffer + HEAD_SIZE;
    while (p < m_End)
    {
      while (p < m_End && IsSpace(*p))
        ++p;
      if (p == m_End)
        break;
      char* lineEnd = std::find(p, m_End, '\n');
      // Headers and lines that begin with # end at the first line feed. Only a property line can
      // move lineEnd, when one of its strings holds a line feed.
      if (*p == '[')
        ReadHeader(p, lineEnd);
      else if (*p != '#')
        lineEnd = ReadPropertyLine(p, lineEnd);
      p = lineEnd < m_End ? lineEnd + 1 : m_End;
    }
  }

  void ReadHeader(const char* p, const char* lineEnd)
  {
    // Only the opening brackets give the depth, and the name ends at the first closing one:
    // "[[wheel]]" is "wheel" at depth 2, and what follows on the line is ignored. A line without a
    // closing bracket adds no node.
    int32_t depth = 0;
    while (p < lineEnd && *p == '[')
    {
      ++depth;
      ++p;
    }
    const char* close = std::find(p, lineEnd, ']');
    if (close != lineEnd)
      AddHeader(depth, p, close - p);
  }

  const char* SkipSpace(const char* p) const
  {
    while (p < m_End && IsSpace(*p))
      ++p;
    return p;
  }
  const char* SkipToken(const char* p) const
  {
    while (p < m_End && !IsSpace(*p))
      ++p;
    return p;
  }

  // Answers where the line ends: past its plain end when a string of it holds a line feed.
  char* ReadPropertyLine(char* p, char* lineEnd)
  {
    // The line is a name, one blank, a type letter, a count and the values: "mass f 1 2.5" is one
    // float named "mass". A line without the blank or with another letter is skipped without a
    // message.
    const char* blank = std::find(static_cast<const char*>(p), static_cast<const char*>(lineEnd), ' ');
    // The second test keeps blank[1] inside the text and blank + 2 no further than its end.
    if (blank == lineEnd || blank + 1 >= m_End)
      return lineEnd;
    const std::string name = CutName(p, blank - p);
    const char letter = blank[1];
    if (letter != 'f' && letter != 'i' && letter != 's')
      return lineEnd;
    const char* countText = SkipSpace(blank + 2);
    int64_t count = 0;
    bool outOfRange = false;
    if (countText < m_End)
      ScanInteger(countText, false, &count, &outOfRange);
    const char* countEnd = SkipToken(countText);
    char* values = const_cast<char*>(SkipSpace(countEnd));
    // Each value takes at least one byte of text, so a count above the file's length cannot be
    // met, and it would also set the size of the scratch array. The limit of INT32_MAX keeps the
    // cast below exact.
    if (count < 0 || outOfRange || count > m_End - m_Buffer || count > INT32_MAX)
    {
      KLOG(LOG_KESTREL_ERROR) << "Asset file " << m_Path << ": property " << name << " has the count "
                              << (outOfRange ? std::string(countText, SkipToken(countText)) : std::to_string(count))
                              << "; the line is dropped" << std::endl;
      return lineEnd;
    }
    const int32_t n = static_cast<int32_t>(count);
    CAssetNode& owner = Owner();
    if (letter == 'f')
      WithScratchArray<float>(n, [&](float* scratch)
                              { owner.AddFloats(name.c_str(), n, ReadFloats(values, n, scratch)); });
    else if (letter == 'i')
      WithScratchArray<int32_t>(n, [&](int32_t* scratch)
                                { owner.AddInts(name.c_str(), n, ReadInts(values, n, scratch)); });
    else if (n > 0)
    {
      // SkipSpace crosses line feeds, so the count may have been found on a later line. The search
      // for quotes is then left out, since it would return the end of that later line and the
      // lines between would not be read for themselves.
      if (countEnd < lineEnd)
        lineEnd = QuotedLineEnd(countEnd, lineEnd);
      ReadStrings(owner, name, values, n);
    }
    else
      owner.AddStrings(name.c_str(), 0, nullptr);
    return lineEnd;
  }

  // Tokens as they come, without regard to line ends; those past the end of the file are 0.
  float* ReadFloats(char* p, int32_t count, float* values) const
  {
    for (int32_t i = 0; i < count; ++i)
    {
      p = const_cast<char*>(SkipSpace(p));
      values[i] = p < m_End ? ScanFloat(p) : 0.0f;
      // The whole token is passed, even when only its start was a number: "1.5abc 2" gives 1.5 and
      // then 2, and a token that is no number still uses up one value as 0.
      p = const_cast<char*>(SkipToken(p));
    }
    return values;
  }

  int32_t* ReadInts(char* p, int32_t count, int32_t* values) const
  {
    for (int32_t i = 0; i < count; ++i)
    {
      p = const_cast<char*>(SkipSpace(p));
      values[i] = 0;
      if (p < m_End)
        ScanInteger(p, false, &values[i]);
      p = const_cast<char*>(SkipToken(p));
    }
    return values;
  }

  // A decimal number with optional sign, fraction and exponent at the start of the token; 0 when the token
  // does not begin with one.
  static float ScanFloat(char* p)
  {
    // The number's extent is found by hand because strtof alone would accept more than the decimal
    // form. "0x10" ends here after its first digit and gives 0, where strtof would read 16; "inf"
    // and "nan" have no digits and give 0 as well.
    char* q = p;
    if (*q == '+' || *q == '-')
      ++q;
    int32_t digits = 0;
    for (; IsDigit(*q); ++q)
      ++digits;
    if (*q == '.')
      for (++q; IsDigit(*q); ++q)
        ++digits;
    if (digits == 0)
      return 0.0f;
    // An exponent belongs to the number only when it has a digit: "1e+" is read as 1, with q left
    // on the e.
    if (*q == 'e' || *q == 'E')
    {
      char* e = q + 1;
      if (*e == '+' || *e == '-')
        ++e;
      if (IsDigit(*e))
      {
        while (IsDigit(*e))
          ++e;
        q = e;
      }
    }
    // The buffer ends in a zero byte, so q lies within it.
    const char kept = *q;
    *q = '\0';
    // The temporary zero byte stops strtof at the end found above. The character is put back
    // because SkipToken goes on over the same bytes, and later lines may be read from them again.
    const float value = std::strtof(p, nullptr);
    *q = kept;
    return value;
  }

  // The closing quote of text opened before p: the first one not preceded by an odd number of slashes.
  const char* ClosingQuote(const char* p) const
  {
    for (const char* q = p; q < m_End; ++q)
    {
      if (*q != '"')
        continue;
      // Slashes pair up from the left, so an even run before the quote is made of escaped slashes
      // and an odd run ends in one that escapes the quote: a//" closes the text and a/" does not.
      // The count stops at p, so nothing before the text takes part.
      int32_t slashes = 0;
      for (const char* s = q; s > p && s[-1] == '/'; --s)
        ++slashes;
      if (slashes % 2 == 0)
        return q;
    }
    return nullptr;
  }

  // A line feed inside quoted text does not end the line; an unclosed quote leaves the plain end.
  char* QuotedLineEnd(const char* values, char* lineEnd) const
  {
    // Quoted stretches are jumped over whole, so the first line feed met outside quotes ends the
    // line. All quotes on the line are followed, even those beyond the property's count.
    const char* p = values;
    while (p < m_End && *p != '\n')
    {
      if (*p != '"')
      {
        ++p;
        continue;
      }
      const char* close = ClosingQuote(p + 1);
      if (close == nullptr)
        return lineEnd;
      p = close + 1;
    }
    return const_cast<char*>(p);
  }

  // Up to count strings, each between a quote and its closing quote with the escapes undone. The file's
  // text is left as it is: a later line from which values were taken is read again as it stands.
  void ReadStrings(CAssetNode& owner, const std::string& name, const char* p, int32_t count) const
  {
    std::string texts;
    // Offsets are collected instead of pointers because texts may move its storage as it grows.
    // The pointers are formed after the last append.
    std::vector<size_t> starts;
    while (static_cast<int32_t>(starts.size()) < count)
    {
      const char* open = std::find(p, static_cast<const char*>(m_End), '"');
      if (open == m_End)
        break;
      const char* close = ClosingQuote(open + 1);
      if (close == nullptr)
        break;
      std::string text(open + 1, close);
      // Undoes AppendEscaped: a///" becomes a//" in the pass for quotes and a/" in the pass for
      // slashes. Each pass works on the length the one before it left.
      size_t length = Unescape(text.data(), text.size(), '/', '"');
      length = Unescape(text.data(), length, '/', '\n');
      length = Unescape(text.data(), length, '/', '/');
      starts.push_back(texts.size());
      texts.append(text.data(), length);
      texts += '\0';
      p = close + 1;
    }
    // The property gets the number of strings found, not the number declared: a count of 3 with
    // two strings left in the file gives a property of 2. Numbers differ here, as their missing
    // values are filled with 0.
    const int32_t taken = static_cast<int32_t>(starts.size());
    WithScratchArray<const char*>(taken,
                             [&](const char** strings)
                             {
                               for (int32_t i = 0; i < taken; ++i)
                                 strings[i] = texts.data() + starts[i];
                               owner.AddStrings(name.c_str(), taken, strings);
                             });
  }

  // --- The binary form ---

  void ReadBinary()
  {
    const char* p = m_Buffer + HEAD_SIZE;
    // Each record reader answers the start of the next record, or null after Stop, which ends the
    // loop. Nodes and properties added before that stay in the tree.
    while (p < m_End && p != nullptr)
    {
      if (*p == '[')
        p = ReadNodeRecord(p);
      else if (*p == '!')
        p = ReadPropertyRecord(p);
      else
        p = Stop(p, "a byte that begins no record");
    }
  }

  // Null, with the line that names the file and the offset.
  const char* Stop(const char* record, const char* what) const
  {
    KLOG(LOG_KESTREL_ERROR) << "Asset file " << m_Path << ": " << what << " at offset " << (record - m_Buffer)
                            << "; reading stops" << std::endl;
    return nullptr;
  }

  size_t Left(const char* p) const { return static_cast<size_t>(m_End - p); }

  const char* ReadNodeRecord(const char* record)
  {
    // A node record is one bracket per level, the name and a zero byte, without closing brackets:
    // "[[wheel" and the zero byte is "wheel" at depth 2.
    const char* p = record;
    int32_t depth = 0;
    while (p < m_End && *p == '[')
    {
      ++depth;
      ++p;
    }
    const char* terminator = std::find(p, static_cast<const char*>(m_End), '\0');
    if (terminator == m_End)
      return Stop(record, "a node record that runs past the end");
    AddHeader(depth, p, terminator - p);
    return terminator + 1;
  }

  const char* ReadPropertyRecord(const char* record)
  {
    if (Left(record) < 2)
      return Stop(record, "a property record that runs past the end");
    // The record is '!', a length byte, the name without terminator, the type letter, a four-byte
    // count and the values. One float named "mass" takes 1 + 1 + 4 + 1 + 4 + 4 = 15 bytes. The
    // length is read as unsigned, so values above 127 do not turn negative.
    const size_t nameLength = static_cast<unsigned char>(record[1]);
    const char* name = record + 2;
    if (Left(name) < nameLength + 1)
      return Stop(record, "a property record that runs past the end");
    const char letter = name[nameLength];
    if (letter != 'f' && letter != 'i' && letter != 's')
      return record + 1;
    const char* p = name + nameLength + 1;
    if (Left(p) < 4)
      return Stop(record, "a property record that runs past the end");
    int32_t count;
    std::memcpy(&count, p, 4);
    p += 4;
    if (count < 0)
      return Stop(record, "a property record with a negative count");
    const std::string cut = CutName(name, nameLength);
    CAssetNode& owner = Owner();
    if (letter != 's')
    {
      // Dividing the bytes left, instead of multiplying the count, cannot overflow even where
      // size_t has 32 bits.
      if (Left(p) / 4 < static_cast<size_t>(count))
        return Stop(record, "a property record that runs past the end");
      // Copied out for their alignment.
      const size_t bytes = static_cast<size_t>(count) * 4;
      if (letter == 'f')
        WithScratchArray<float>(count,
                           [&](float* values)
                           {
                             std::memcpy(values, p, bytes);
                             owner.AddFloats(cut.c_str(), count, values);
                           });
      else
        WithScratchArray<int32_t>(count,
                             [&](int32_t* values)
                             {
                               std::memcpy(values, p, bytes);
                               owner.AddInts(cut.c_str(), count, values);
                             });
      return p + static_cast<size_t>(count) * 4;
    }
    // Every string is checked before the property is added.
    const char* strings = p;
    for (int32_t i = 0; i < count; ++i)
    {
      int32_t length;
      // The order of the tests matters: the length is copied only when four bytes are left, and
      // the last byte is looked at only when the whole string fits. The length includes the
      // terminator, so it is at least 1 even for an empty string.
      if (Left(p) < 4 || (std::memcpy(&length, p, 4), length < 1) || Left(p + 4) < static_cast<size_t>(length) ||
          p[4 + length - 1] != '\0')
        return Stop(record, "a property record that runs past the end");
      p += 4 + length;
    }
    WithScratchArray<const char*>(count,
                             [&](const char** values)
                             {
                               // This second walk needs no checks, because the loop above has
                               // tested every length. The pointers lead into the file buffer, and
                               // AddStrings copies the texts out of it.
                               const char* q = strings;
                               for (int32_t i = 0; i < count; ++i)
                               {
                                 int32_t length;
                                 std::memcpy(&length, q, 4);
                                 values[i] = q + 4;
                                 q += 4 + length;
                               }
                               owner.AddStrings(cut.c_str(), count, values);
                             });
    return p;
  }

  CAssetNode& m_Root;
  char* m_Buffer;
  char* m_End;
  const CString& m_Path;
};
} // namespace

// --- Properties ---

CAssetProperty::CAssetProperty(const char* name, int32_t kind, int32_t count) : m_Kind(kind), m_Count(count)
{
  CopyName(m_Name, NAME_SIZE, name);
  // Release goes by the kind alone, so the block has to be null until values are stored. A string
  // property with count 0 keeps it null, and free accepts that.
  m_Value.block = nullptr;
}

CAssetProperty::CAssetProperty(CAssetProperty&& other) noexcept
    : m_Kind(other.m_Kind), m_Count(other.m_Count), m_Value(other.m_Value)
{
  std::memcpy(m_Name, other.m_Name, NAME_SIZE);
  // The block now belongs to this property. As an ASSET_FLOAT without values the source has
  // nothing to free, so the block is not released twice.
  other.m_Kind = ASSET_FLOAT;
  other.m_Count = 0;
  other.m_Value.block = nullptr;
}

CAssetProperty& CAssetProperty::operator=(CAssetProperty&& other) noexcept
{
  // Without this test a self-assignment would free the block and then go on using it. For another
  // source, the old block has to be released before its pointer is overwritten.
  if (this != &other)
  {
    Release();
    std::memcpy(m_Name, other.m_Name, NAME_SIZE);
    m_Kind = other.m_Kind;
    m_Count = other.m_Count;
    m_Value = other.m_Value;
    other.m_Kind = ASSET_FLOAT;
    other.m_Count = 0;
    other.m_Value.block = nullptr;
  }
  return *this;
}

CAssetProperty::~CAssetProperty() { Release(); }

void CAssetProperty::Release()
{
  // A single float or int lies in m_Value itself, and its bits must not reach free as a pointer.
  if (m_Kind == ASSET_FLOATS || m_Kind == ASSET_INTS || m_Kind == ASSET_STRING || m_Kind == ASSET_STRINGS)
    std::free(m_Value.block);
  m_Value.block = nullptr;
}

const void* CAssetProperty::GetWords(int32_t singleKind) const
{
  // Null answers both an empty property and one of another type, so GetFloats on an int property
  // gives null. The array kind is expected to be the single kind plus one, as AddWords sets it.
  if (m_Count == 0)
    return nullptr;
  if (m_Kind == singleKind)
    return &m_Value;
  return m_Kind == singleKind + 1 ? m_Value.block : nullptr;
}

const float* CAssetProperty::GetFloats() const { return static_cast<const float*>(GetWords(ASSET_FLOAT)); }

const int32_t* CAssetProperty::GetInts() const { return static_cast<const int32_t*>(GetWords(ASSET_INT)); }

const char* const* CAssetProperty::GetStrings() const
{
  if (m_Count == 0)
    return nullptr;
  // A lone string is handed out as an array of one, so callers index it like the longer ones.
  if (m_Kind == ASSET_STRING)
    return &m_Value.string;
  return m_Kind == ASSET_STRINGS ? static_cast<const char* const*>(m_Value.block) : nullptr;
}

bool CAssetProperty::operator==(const CAssetProperty& other) const
{
  if (std::strcmp(m_Name, other.m_Name) != 0 || m_Kind != other.m_Kind || m_Count != other.m_Count)
    return false;
  // The getters answer null for an empty property, so this has to come before any value is
  // compared.
  if (m_Count == 0)
    return true;
  if (m_Kind == ASSET_STRING || m_Kind == ASSET_STRINGS)
  {
    for (int32_t i = 0; i < m_Count; ++i)
      if (std::strcmp(GetStrings()[i], other.GetStrings()[i]) != 0)
        return false;
    return true;
  }
  const void* mine = m_Kind <= ASSET_FLOATS ? static_cast<const void*>(GetFloats()) : GetInts();
  const void* theirs = m_Kind <= ASSET_FLOATS ? static_cast<const void*>(other.GetFloats()) : other.GetInts();
  // Numbers are compared by their bits: 0.0 and -0.0 differ, while two NaNs of the same bits are
  // equal.
  return std::memcmp(mine, theirs, static_cast<size_t>(m_Count) * 4) == 0;
}

// --- Nodes ---

CAssetNode::CAssetNode()
{
  // Only a tree begun from nothing gets this property here. The constructor that takes a path adds
  // none, so a file that holds it is not given a second one.
  const int32_t version[2] = {1, 0};
  AddInts("zorasset", 2, version);
}

CAssetNode::CAssetNode(const CString& path) { ReadFile(path); }

// The SChild argument selects a constructor that leaves out the "zorasset" property, which child
// nodes do not get.
CAssetNode::CAssetNode(SChild, const char* name) { CopyName(m_Name, NAME_SIZE, name); }

CAssetNode* CAssetNode::AddChild(const char* name)
{
  m_Children.push_back(CAssetNode(SChild(), name));
  return &m_Children.back();
}

CAssetProperty& CAssetNode::AddProperty(const char* name, int32_t kind, int32_t count)
{
  m_Properties.push_back(CAssetProperty(name, kind, count));
  return m_Properties.back();
}

CAssetProperty* CAssetNode::AddWords(const char* name, int32_t count, const void* values, int32_t singleKind)
{
  // A negative count is treated as 0, and 0 gives the single kind without touching values. One
  // value goes straight into m_Value; three floats become ASSET_FLOATS with a block of 12 bytes.
  count = std::max(count, 0);
  CAssetProperty& property = AddProperty(name, count >= 2 ? singleKind + 1 : singleKind, count);
  if (count == 1)
    std::memcpy(&property.m_Value, values, 4);
  else if (count >= 2)
  {
    property.m_Value.block = std::malloc(static_cast<size_t>(count) * 4);
    std::memcpy(property.m_Value.block, values, static_cast<size_t>(count) * 4);
  }
  return &property;
}

CAssetProperty* CAssetNode::AddFloats(const char* name, int32_t count, const float* values)
{
  return AddWords(name, count, values, ASSET_FLOAT);
}

CAssetProperty* CAssetNode::AddInts(const char* name, int32_t count, const int32_t* values)
{
  return AddWords(name, count, values, ASSET_INT);
}

CAssetProperty* CAssetNode::AddStrings(const char* name, int32_t count, const char* const* strings)
{
  count = std::max(count, 0);
  CAssetProperty& property = AddProperty(name, count >= 2 ? ASSET_STRINGS : ASSET_STRING, count);
  if (count == 1)
  {
    const size_t size = std::strlen(strings[0]) + 1;
    property.m_Value.string = static_cast<char*>(std::malloc(size));
    std::memcpy(property.m_Value.string, strings[0], size);
  }
  else if (count >= 2)
  {
    // The pointers and all texts share one block, so a single free releases everything. With
    // 8-byte pointers, "ab" and "c" need 16 + 3 + 2 = 21 bytes, and the texts start at offsets 16
    // and 19. A move hands over the block itself, so the pointers inside it stay valid.
    size_t size = static_cast<size_t>(count) * sizeof(char*);
    for (int32_t i = 0; i < count; ++i)
      size += std::strlen(strings[i]) + 1;
    char** pointers = static_cast<char**>(std::malloc(size));
    char* text = reinterpret_cast<char*>(pointers + count);
    for (int32_t i = 0; i < count; ++i)
    {
      const size_t length = std::strlen(strings[i]) + 1;
      std::memcpy(text, strings[i], length);
      pointers[i] = text;
      text += length;
    }
    property.m_Value.block = pointers;
  }
  return &property;
}

const CAssetProperty* CAssetNode::FindProperty(const char* name) const
{
  const CAssetProperty* found = nullptr;
  return FindProperties(name, &found, 1) == 1 ? found : nullptr;
}

const CAssetNode* CAssetNode::FindChild(const char* name) const
{
  const CAssetNode* found = nullptr;
  return FindChildren(name, &found, 1) == 1 ? found : nullptr;
}

int32_t CAssetNode::FindProperties(const char* name, const CAssetProperty** found, int32_t n) const
{
  int32_t count = 0;
  for (const CAssetProperty& property : m_Properties)
  {
    // The search ends once n matches are stored, so a result equal to n does not tell whether more
    // exist. Names may repeat, and matches come in the order they were added.
    if (count >= n)
      break;
    if (std::strcmp(property.m_Name, name) == 0)
      found[count++] = &property;
  }
  return count;
}

int32_t CAssetNode::FindChildren(const char* name, const CAssetNode** found, int32_t n) const
{
  int32_t count = 0;
  for (const CAssetNode& child : m_Children)
  {
    if (count >= n)
      break;
    if (std::strcmp(child.m_Name, name) == 0)
      found[count++] = &child;
  }
  return count;
}

bool CAssetNode::operator==(const CAssetNode& other) const
{
  return std::strcmp(m_Name, other.m_Name) == 0 && m_Properties == other.m_Properties &&
         m_Children == other.m_Children;
}

// --- Files ---

void CAssetNode::ReadFile(const CString& path)
{
  VirtualFileHandle file;
  // A failure is only logged and leaves the node as it was. A successful read adds to what the
  // node already holds, since nothing is cleared first.
  if (!file.Open(VirtualFileHandle::MODE_READ, path))
  {
    KLOG(LOG_KESTREL_ERROR) << "Asset file " << path << " could not be opened" << std::endl;
    return;
  }
  file.SeekOrigin(VirtualFileHandle::ORIGIN_END);
  const int64_t length = file.Tell();
  file.SeekOrigin(VirtualFileHandle::ORIGIN_START);
  // The length has to fit the 32-bit size that Read takes.
  if (length < 0 || length >= UINT32_MAX)
  {
    KLOG(LOG_KESTREL_ERROR) << "Asset file " << path << " could not be read" << std::endl;
    return;
  }
  std::unique_ptr<char[]> buffer(new char[length + 1]);
  const int64_t read = file.Read(buffer.get(), 1, static_cast<uint32_t>(length));
  file.Close();
  // The zero byte follows the bytes actually read, which may be fewer than length. Number scanning
  // relies on it to stop at the end of the text.
  buffer[read] = '\0';
  CAssetReader(*this, buffer.get(), static_cast<size_t>(read), path).Read();
}

bool CAssetNode::WriteFile(const CString& path, bool binary) const
{
  VirtualFileHandle file;
  // Depth 0 makes this node the root of the file, which puts the format's head in front.
  return file.Open(VirtualFileHandle::MODE_WRITE, path) && Write(file, 0, binary);
}

bool CAssetNode::Write(VirtualFileHandle& file, int32_t depth, bool binary) const
{
  std::string out;
  if (binary)
    AppendBinary(out, depth);
  else
    AppendText(out, depth);
  return out.size() <= UINT32_MAX && file.Write(out.data(), static_cast<uint32_t>(out.size())) == 1;
}

void CAssetNode::AppendText(std::string& out, int32_t depth) const
{
  // The root writes the head in place of its name, with no line feed after it, so its first
  // property follows on the same line; the reader skips exactly those four bytes. A node "wheel"
  // at depth 2 becomes one tab and "[[wheel]]".
  if (depth == 0)
    out += TEXT_HEAD;
  else
    out += std::string(depth - 1, '\t') + std::string(depth, '[') + m_Name + std::string(depth, ']') + "\n";
  char number[32];
  for (const CAssetProperty& property : m_Properties)
  {
    out += std::string(depth, '\t') + property.m_Name;
    // The comparisons below count on the kinds being ordered floats, ints, strings, with each
    // single kind before its array kind.
    const int32_t kind = property.m_Kind;
    out += kind <= ASSET_FLOATS ? " f " : kind <= ASSET_INTS ? " i " : " s ";
    out += std::to_string(property.m_Count);
    for (int32_t i = 0; i < property.m_Count; ++i)
    {
      if (kind <= ASSET_FLOATS)
      {
        // %g keeps six significant digits, so 0.1234567 is written as 0.123457. The binary form
        // stores the exact bits.
        std::snprintf(number, sizeof(number), " %g", static_cast<double>(property.GetFloats()[i]));
        out += number;
      }
      else if (kind <= ASSET_INTS)
      {
        std::snprintf(number, sizeof(number), " %d", property.GetInts()[i]);
        out += number;
      }
      else
      {
        out += " \"";
        AppendEscaped(out, property.GetStrings()[i]);
        out += "\"";
      }
    }
    out += "\n";
  }
  // Children come after all properties because the reader gives a property to the last node added;
  // one written after a child would be read back into that child.
  for (const CAssetNode& child : m_Children)
    child.AppendText(out, depth + 1);
}

void CAssetNode::AppendBinary(std::string& out, int32_t depth) const
{
  if (depth == 0)
    out += BINARY_HEAD;
  else
  {
    out += std::string(depth, '[');
    out.append(m_Name, std::strlen(m_Name) + 1);
  }
  for (const CAssetProperty& property : m_Properties)
  {
    const int32_t kind = property.m_Kind;
    out += '!';
    out += static_cast<char>(std::strlen(property.m_Name));
    out += property.m_Name;
    out += kind <= ASSET_FLOATS ? 'f' : kind <= ASSET_INTS ? 'i' : 's';
    AppendInt(out, property.m_Count);
    for (int32_t i = 0; i < property.m_Count; ++i)
    {
      if (kind <= ASSET_FLOATS)
        AppendWord(out, &property.GetFloats()[i]);
      else if (kind <= ASSET_INTS)
        AppendWord(out, &property.GetInts()[i]);
      else
      {
        const char* text = property.GetStrings()[i];
        // The stored size counts the terminator, as the reader expects: "ab" is written as 3 and
        // three bytes, an empty string as 1 and a zero byte.
        const size_t size = std::strlen(text) + 1;
        AppendInt(out, static_cast<int32_t>(size));
        out.append(text, size);
      }
    }
  }
  for (const CAssetNode& child : m_Children)
    child.AppendBinary(out, depth + 1);
}
