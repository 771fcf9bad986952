/*
 * Keeps the graphical culture types in one shared table and looks them up by name. Loading empties
 * the table, puts the null type at index 0 and turns the reader's tokens into types; a lookup that
 * misses there still answers for the generic name through a function-local static.
 */
#include "types/graphicalculturetype.h"

#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "text/localisedtext.h"

CString CGraphicalCultureType::GetLocalisedName() const { return GetText(TEXT_TAG, m_Name).ToString(GetDisplayGrammar()); }

const CGraphicalCultureType& CGraphicalCultureType::GetGeneric()
{
  if (const CGraphicalCultureType* listed = GetGraphicalCultureTypes().Find(CString(GENERIC_NAME)))
    return *listed;
  // Countries fall back to it whatever the list file holds (saved countries name it).
  static const CGraphicalCultureType generic(CString(GENERIC_NAME), 0);
  return generic;
}

const CGraphicalCultureType* CGraphicalCultureType::Find(const char* name)
{
  if (name == nullptr)
    return nullptr;
  const CString wanted(name);
  if (const CGraphicalCultureType* listed = GetGraphicalCultureTypes().Find(wanted))
    return listed;
  return wanted == CString(GENERIC_NAME) ? &GetGeneric() : nullptr;
}

void CGraphicalCultureTypes::Add(std::unique_ptr<CGraphicalCultureType> type)
{
  // The index gets its plain pointer before the move, since type.get() would be null after it.
  m_ByName.Insert(type.get());
  m_Types.push_back(std::move(type));
}

void CGraphicalCultureTypes::Clear()
{
  // The index points at types the vector owns, so it is emptied first. Pointers from earlier
  // lookups into the table dangle after this.
  m_ByName.Clear();
  m_Types.clear();
}

CGraphicalCultureTypes& GetGraphicalCultureTypes()
{
  static CGraphicalCultureTypes types;
  return types;
}

void LoadGraphicalCultures(CGraphicalCultureTypes& types, ScriptReader& reader)
{
  types.Clear();
  types.Add(std::make_unique<CNullGraphicalCultureType>());
  int32_t index = 1;
  Lexer& lexer = *reader.GetLexer();
  // Every token is a name, whatever its kind ("=" and braces too).
  while (reader.PeekType() != TOKEN_END)
  {
    const bool more = reader.Advance();
    // A failed advance can still leave one last token; it is added, then the loop ends.
    if (!more && !lexer.HasTokenAtEnd())
      break;
    types.Add(std::make_unique<CGraphicalCultureType>(CString(lexer.GetToken().GetText()), index++));
    if (!more)
      break;
  }
}

void DestroyGraphicalCultureTypes() { GetGraphicalCultureTypes().Clear(); }
