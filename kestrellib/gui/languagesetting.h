// CLanguageSetting: the "gui" block of settings.txt: the language of the texts and whether the player has
// chosen it.
#pragma once

#include "script/persistent.h"

#include <cstdint>

class CLanguageSetting : public CPersistent
{
public:
  static constexpr int32_t ENGLISH = 1;
  static constexpr int32_t LANGUAGE_COUNT = 13;

  // The language index (1 English to 13 Finnish) of a keyword "l_english" ... "l_finnish", 0 for another token.
  static int32_t GetLanguageOfToken(int32_t token);
  // The keyword of a language index, 0 outside 1 to 13.
  static int32_t GetTokenOfLanguage(int32_t language);

  int32_t GetLanguage() const { return m_Language; }
  // Indexes outside 1 to 13 are refused.
  bool SetLanguage(int32_t language);
  bool HasSetLanguage() const { return m_HasSetLanguage; }
  void SetHasSetLanguage(bool value) { m_HasSetLanguage = value; }

  // "language" = l_english ... l_finnish, "has_set_language" = yes/no.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  int32_t m_Language = ENGLISH;
  bool m_HasSetLanguage = false;
};
