/*
 * Splits a text into pieces at its delimiter bytes and renders it by joining what each piece gives
 * for the arguments and the requested grammar. Parsing comes first and keeps the database as
 * owner; an entry then scores its forms and renders the best one. A key tag leads from there back
 * into the database and into another entry's Render, so rendering is recursive and a depth counter
 * per thread bounds it.
 */
#include "text/textsyntax.h"

#include "core/log.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <string>

namespace
{
// A formatted result holds at most this many bytes.
constexpr size_t MAX_FORMATTED_LENGTH = 4095;
// Agreement tags may lead back to the text being rendered; below this depth nothing more is rendered.
constexpr int MAX_RENDER_DEPTH = 32;

// Counts nested CTextEntry::Render calls over all entries, so a loop through several keys is
// caught too; each thread has its own count.
thread_local int t_RenderDepth = 0;

bool IsVariantByte(char c) { return c == TEXT_VARIANT_BYTE || c == TEXT_VARIANT_BYTE_2; }

CString MissingArgument(const CString& name)
{
  KLOG(LOG_KERNEL_DEBUG) << "Failed to find text key " << name;
  return "NO_TEXT_FOR_KEY " + name;
}

CString Limited(std::string text)
{
  if (text.size() > MAX_FORMATTED_LENGTH)
    text.resize(MAX_FORMATTED_LENGTH);
  return CString(std::move(text));
}

const CParsedText& EmptyText()
{
  static const CParsedText empty;
  return empty;
}
} // namespace

// Without tags the word comes back bare. Otherwise 0x80 stands on both sides, even if the word was
// read between 0xBD bytes; the parser takes both alike.
CString CTextVariant::GetSource() const
{
  const CString tags = m_Grammar.ToText();
  if (tags.IsEmpty())
    return GetText();
  return CString(TEXT_VARIANT_BYTE) + GetText() + "|" + tags + CString(TEXT_VARIANT_BYTE);
}

CString CTextTag::Render(const LocalisedText& arguments, const STextGrammar& requested) const
{
  const CTextArgument* value = arguments.FindArgument(m_Name);
  return value != nullptr ? value->ToString(requested) : MissingArgument(m_Name);
}

CString CTextFormattedTag::Render(const LocalisedText& arguments, const STextGrammar& requested) const
{
  const CTextArgument* value = arguments.FindArgument(m_Name);
  return value != nullptr ? ApplyTextFormat(m_Format, *value, requested) : MissingArgument(m_Name);
}

CString CTextKeyTag::Render(const LocalisedText& arguments, const STextGrammar& requested) const
{
  CTextDatabase* owner = m_Owner != nullptr ? m_Owner : GetTextDatabase();
  const CTextEntry* entry = owner->FindOrCreateEntry(m_Key);
  const CTextArgument* value = arguments.FindArgument(m_Argument);
  // Without the argument the grammar stays all zero, and MissingArgument is called for its log
  // line alone.
  STextGrammar grammar;
  if (value != nullptr)
    grammar = value->GetGrammar(requested);
  else
    MissingArgument(m_Argument);
  // The argument decides number, case and gender, but the language must stay the requested one, or
  // forms of another language could win.
  grammar.language = requested.language;
  return entry->Render(grammar, arguments);
}

std::unique_ptr<CTextPiece> MakeFormattedTag(const CString& format, const CString& name)
{
  if (format.GetAt(0) == '%')
    return std::make_unique<CTextFormattedTag>(name, format);
  return std::make_unique<CTextLiteral>("UNKNOWN TEXT FORMAT");
}

CString ApplyTextFormat(const CString& format, const CTextArgument& value, const STextGrammar& requested)
{
  const std::string& f = format.GetStdString();
  const auto unknown = [&f] { return Limited("Unknown format: " + f); };
  if (f.size() < 2 || f[0] != '%' || (f[1] != 'd' && f[1] != 's'))
    return unknown();
  // What follows the conversion is literal text, in which only "%%" may stand.
  std::string tail;
  // "%d%%" with 25 gives "25%": the first "%" of the pair is added and i++ steps over the second.
  // A single "%" makes the whole format unknown.
  for (size_t i = 2; i < f.size(); ++i)
  {
    if (f[i] != '%')
      tail += f[i];
    else if (i + 1 < f.size() && f[i + 1] == '%')
      tail += f[i++];
    else
      return unknown();
  }
  std::string result = f[1] == 'd' ? std::to_string(value.ToInteger()) : value.ToString(requested).GetString();
  return Limited(result + tail);
}

CParsedText::CParsedText(const CParsedText& other) { *this = other; }

CParsedText& CParsedText::operator=(const CParsedText& other)
{
  // Assigning to itself would clear the pieces before they could be cloned.
  if (this != &other)
  {
    m_Owner = other.m_Owner;
    m_Pieces.clear();
    for (const auto& piece : other.m_Pieces)
      m_Pieces.push_back(piece->Clone());
  }
  return *this;
}

// Walks the bytes once; start marks the first byte of the pending segment. A byte that acts as a
// delimiter leaves handled true, and start then moves past it, while any other byte just lengthens
// the segment.
void CParsedText::Parse(CTextDatabase* owner, const CString& text)
{
  enum class EState
  {
    PLAIN,
    VARIANT_TEXT,
    VARIANT_TAGS,
    TAG,
    TAG_FORMAT,
  };

  m_Owner = owner;
  m_Pieces.clear();
  const std::string& bytes = text.GetStdString();
  EState state = EState::PLAIN;
  size_t start = 0;
  bool keyTag = false;
  CString tagName;
  CString variantText;
  STextGrammar variantGrammar;

  for (size_t i = 0; i < bytes.size(); ++i)
  {
    const char c = bytes[i];
    // Built only for the bytes that end a segment, so parsing stays linear.
    const auto segment = [&bytes, start, i] { return CString(std::string_view(bytes).substr(start, i - start)); };
    const auto add = [this](std::unique_ptr<CTextPiece> piece) { m_Pieces.push_back(std::move(piece)); };
    bool handled = true;
    switch (state)
    {
    case EState::PLAIN:
      if (c == '\\')
      {
        // The next byte is text; both stay in the segment.
        ++i;
        handled = false;
      }
      else if (IsVariantByte(c) || c == '$')
      {
        if (!segment().IsEmpty())
          add(std::make_unique<CTextLiteral>(segment()));
        state = c == '$' ? EState::TAG : EState::VARIANT_TEXT;
        variantText = CString();
      }
      else
        handled = false;
      break;

    case EState::VARIANT_TEXT:
    case EState::VARIANT_TAGS:
      // Either byte closes, whichever opened. "Stadt|FEMININE" between two such bytes sets
      // variantText to "Stadt" at the "|", then gender 1 at the close, where the piece is added.
      if (IsVariantByte(c))
      {
        if (!segment().IsEmpty())
        {
          if (state == EState::VARIANT_TEXT)
            variantText = segment();
          else
            variantGrammar.ParseTag(segment());
          add(std::make_unique<CTextVariant>(variantText, variantGrammar));
        }
        variantGrammar = STextGrammar();
        state = EState::PLAIN;
      }
      else if (c == '|')
      {
        if (!segment().IsEmpty())
        {
          if (state == EState::VARIANT_TEXT)
            variantText = segment();
          else
            variantGrammar.ParseTag(segment());
        }
        state = EState::VARIANT_TAGS;
      }
      else
        handled = false;
      break;

    case EState::TAG:
    case EState::TAG_FORMAT:
      // "$GOLD:%d$" keeps "GOLD" as tagName and "%d" as the last segment. Only the first ":"
      // splits; later ones, and those after "#", belong to the segment.
      if (c == ':' && state == EState::TAG && !keyTag)
      {
        tagName = segment();
        state = EState::TAG_FORMAT;
      }
      else if (c == '#')
      {
        // After a format, the format is dropped and the name before it stays the key.
        if (state == EState::TAG)
          tagName = segment();
        keyTag = true;
      }
      else if (c == '$')
      {
        if (!segment().IsEmpty())
        {
          if (keyTag)
            add(std::make_unique<CTextKeyTag>(owner, tagName, segment()));
          else if (state == EState::TAG)
            add(std::make_unique<CTextTag>(segment()));
          else
            add(MakeFormattedTag(segment(), tagName));
        }
        keyTag = false;
        state = EState::PLAIN;
      }
      else
        handled = false;
      break;
    }
    if (handled)
      start = i + 1;
  }

  // Left over is the plain tail, or what follows the last delimiter of an unclosed tag: "$GOLD"
  // gives the literal "GOLD".
  if (start < bytes.size())
  {
    const CString segment(std::string_view(bytes).substr(start));
    m_Pieces.push_back(std::make_unique<CTextLiteral>(segment));
    if (state != EState::PLAIN)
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

std::vector<CString> CParsedText::GetArgumentNames() const
{
  std::vector<CString> names;
  for (const auto& piece : m_Pieces)
    for (CString& name : piece->GetArgumentNames())
      names.push_back(std::move(name));
  return names;
}

void CTextEntry::AddForm(const STextGrammar& selector, const CString& text)
{
  STextForm form;
  form.selector = selector;
  form.text.Parse(m_Owner, text);
  m_Forms.push_back(std::move(form));
}

// The reference points into m_Forms, so adding a form can invalidate it.
const CParsedText& CTextEntry::ChooseForm(const STextGrammar& requested) const
{
  if (m_Forms.empty())
    return m_Owner != nullptr ? m_Owner->GetEmptyText() : EmptyText();
  const STextForm* best = &m_Forms.front();
  int32_t bestScore = 0;
  for (const STextForm& form : m_Forms)
  {
    const int32_t score = STextGrammar::Score(requested, form.selector);
    // Strictly greater keeps the earlier of equal forms. A request for language 1 and plural gives
    // that language's singular form 1012 and its plural form 1112 when case and gender agree.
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
  // Calls at depths 0 to 31 render; the next one gives the empty text. The log takes GetSource,
  // which does not follow tags, since rendering here would recurse again.
  if (t_RenderDepth >= MAX_RENDER_DEPTH)
  {
    KLOG(LOG_KESTREL_ERROR) << "TEXT ERROR: Text refers to itself: " << ChooseForm(requested).GetSource();
    return CString();
  }
  // The destructor lowers the count on every way out, exceptions included.
  struct SDepth
  {
    SDepth() { ++t_RenderDepth; }
    ~SDepth() { --t_RenderDepth; }
  } depth;
  return ChooseForm(requested).Render(arguments, requested);
}

STextGrammar CTextEntry::GetGrammar(const STextGrammar& requested) const
{
  const CParsedText& text = ChooseForm(requested);
  // A variant standing alone offers its grammar; with a second piece beside it, or without pieces,
  // the result is all zero.
  return text.GetPieceCount() == 1 ? text.GetPiece(0)->GetGrammar() : STextGrammar{};
}
