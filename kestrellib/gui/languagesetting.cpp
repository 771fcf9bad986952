/*
 * Translates between language indexes and script keywords through one table, and reads and writes
 * the chosen language with them. Both directions use 0 for "no such language", which SetLanguage
 * relies on to refuse bad input.
 */
#include "gui/languagesetting.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// By language index - 1.
constexpr int32_t LANGUAGE_TOKENS[CLanguageSetting::LANGUAGE_COUNT] = {
    KEYWORD_L_ENGLISH, KEYWORD_L_FRENCH, KEYWORD_L_GERMAN,    KEYWORD_L_POLISH, KEYWORD_L_SPANISH,
    KEYWORD_L_ITALIAN, KEYWORD_L_SWEDISH, KEYWORD_L_CZECH,    KEYWORD_L_HUNGARIAN, KEYWORD_L_DUTCH,
    KEYWORD_L_PORTUGESE, KEYWORD_L_RUSSIAN, KEYWORD_L_FINNISH,
};
} // namespace

int32_t CLanguageSetting::GetLanguageOfToken(int32_t token)
{
  // The table counts from 0 and languages from 1: KEYWORD_L_GERMAN sits at 2 and gives 3.
  for (int32_t i = 0; i < LANGUAGE_COUNT; ++i)
    if (LANGUAGE_TOKENS[i] == token)
      return i + 1;
  return 0;
}

int32_t CLanguageSetting::GetTokenOfLanguage(int32_t language)
{
  return language >= 1 && language <= LANGUAGE_COUNT ? LANGUAGE_TOKENS[language - 1] : 0;
}

bool CLanguageSetting::SetLanguage(int32_t language)
{
  if (GetTokenOfLanguage(language) == 0)
    return false;
  m_Language = language;
  return true;
}

void CLanguageSetting::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LANGUAGE:
    // An unknown token becomes index 0, which SetLanguage refuses, so the earlier language stays
    // and the reader reports the entry.
    if (!SetLanguage(GetLanguageOfToken(reader.GetValueToken().GetType())))
      reader.ReportMalformed();
    break;
  case KEYWORD_HAS_SET_LANGUAGE:
    reader.ReadBool(m_HasSetLanguage);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CLanguageSetting::WriteMembers(ScriptWriter& writer) const
{
  // The keyword is written, not the index, so that ReadMember can take it back.
  if (GetTokenOfLanguage(m_Language) != 0)
    writer.WriteMemberToken(KEYWORD_LANGUAGE, GetTokenOfLanguage(m_Language));
  // An unset choice is not written: reading it back gives the same "no".
  if (m_HasSetLanguage)
    writer.WriteMember(KEYWORD_HAS_SET_LANGUAGE, true);
}
