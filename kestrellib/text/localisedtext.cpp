/*
 * Renders localised texts by joining a database entry, which holds the wording, with the named
 * arguments a caller has set. GetText finds or registers the entry, SetArgument stores values
 * through Put, and ToString hands the text itself to the entry, which can ask FindArgument for the
 * values. Arguments are owned and cloned with their text, while the entry belongs to the database
 * and is shared. A text must therefore not be used after its database has been replaced.
 */
#include "text/localisedtext.h"

#include "text/textdatabase.h"

namespace
{
STextGrammar& DisplayGrammar()
{
  // Built on the first call, so code that runs during static initialisation already gets a usable
  // grammar.
  static STextGrammar grammar{1, 0, 0, 0};
  return grammar;
}
} // namespace

std::unique_ptr<CTextArgument> CTextStringArgument::Clone() const
{
  return std::make_unique<CTextStringArgument>(*this);
}

// Reads blanks, one optional sign and then digits, and stops at the first other character: " -12
// men" gives -12. The sum is unsigned so that too many digits wrap round instead of overflowing a
// signed number: "4294967297" gives 1.
int32_t CTextStringArgument::ToInteger() const
{
  const char* p = m_Value.GetCharPtr();
  while (*p == ' ' || *p == '\t')
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-')
    negative = *p++ == '-';
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9')
    value = value * 10u + static_cast<uint32_t>(*p++ - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::unique_ptr<CTextArgument> CTextIntegerArgument::Clone() const
{
  return std::make_unique<CTextIntegerArgument>(*this);
}

STextGrammar CTextIntegerArgument::GetGrammar(const STextGrammar&) const
{
  return STextGrammar{0, m_Value == 1 ? 0 : 1, 0, 0};
}

// Takes its own copy, so later changes to the caller's text do not reach this argument.
CTextNestedArgument::CTextNestedArgument(const CString& name, const LocalisedText& value)
    : CTextArgument(name), m_Value(std::make_unique<LocalisedText>(value))
{
}

// Defined here because the header only forward-declares LocalisedText before this class, and
// unique_ptr needs the complete type to delete it.
CTextNestedArgument::~CTextNestedArgument() = default;

std::unique_ptr<CTextArgument> CTextNestedArgument::Clone() const
{
  return std::make_unique<CTextNestedArgument>(GetName(), *m_Value);
}

STextGrammar CTextNestedArgument::GetGrammar(const STextGrammar& requested) const
{
  return m_Value->GetGrammar(requested);
}

CString CTextNestedArgument::ToString(const STextGrammar& requested) const { return m_Value->ToString(requested); }

LocalisedText::LocalisedText(const CTextEntry* entry) : m_Entry(entry) {}

LocalisedText::LocalisedText(const LocalisedText& other) : m_Entry(other.m_Entry)
{
  for (const auto& argument : other.m_Arguments)
    m_Arguments.push_back(argument->Clone());
}

LocalisedText& LocalisedText::operator=(const LocalisedText& other)
{
  if (this != &other)
  {
    // The clones are made before anything is replaced, so an exception while copying leaves this
    // text as it was.
    LocalisedText copy(other);
    *this = std::move(copy);
  }
  return *this;
}

LocalisedText::~LocalisedText() = default;

void LocalisedText::Put(std::unique_ptr<CTextArgument> argument)
{
  for (auto it = m_Arguments.begin(); it != m_Arguments.end(); ++it)
  {
    if ((*it)->GetName() == argument->GetName())
    {
      m_Arguments.erase(it);
      // The erase has invalidated the iterator, and names are unique in the list, so the search
      // must end here.
      break;
    }
  }
  m_Arguments.push_back(std::move(argument));
}

void LocalisedText::SetArgument(const CString& name, const CString& value)
{
  Put(std::make_unique<CTextStringArgument>(name, value));
}

void LocalisedText::SetArgument(const CString& name, int32_t value)
{
  Put(std::make_unique<CTextIntegerArgument>(name, value));
}

void LocalisedText::SetArgument(const CString& name, const LocalisedText& value)
{
  Put(std::make_unique<CTextNestedArgument>(name, value));
}

CString LocalisedText::ToString(const STextGrammar& requested) const
{
  CString text = m_Entry->Render(requested, *this);
  // Tested after rendering, so a "*" that comes from an argument hides the text too.
  if (text == "*")
    return CString();
  return text;
}

STextGrammar LocalisedText::GetGrammar(const STextGrammar& requested) const { return m_Entry->GetGrammar(requested); }

const CTextArgument* LocalisedText::FindArgument(const CString& name) const
{
  for (const auto& argument : m_Arguments)
    if (argument->GetName() == name)
      return argument.get();
  return nullptr;
}

LocalisedText GetText(const STextLookupTag&, const CString& key)
{
  CTextDatabase* database = GetTextDatabase();
  if (key.IsEmpty())
    return LocalisedText(database->GetNullEntry());
  // Asked before the look-up below, which inserts the key and would make every key look known.
  const bool known = database->HasKey(key);
  CTextEntry* entry = database->FindOrCreateEntry(key);
  if (!known)
    entry->AddForm(STextGrammar{}, key);
  return LocalisedText(entry);
}

const STextGrammar& GetDisplayGrammar() { return DisplayGrammar(); }

void SetDisplayGrammar(const STextGrammar& grammar) { DisplayGrammar() = grammar; }
