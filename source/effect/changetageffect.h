// "change_tag" = tag: the scope's country goes on under the tag, and the player who plays it follows it
// (CGameState::ChangeTags). A tag that names no country is reported where it is read and changes nothing.
#pragma once

#include "effect/effect.h"
#include "types/countrytag.h"

class ScriptReader;

class CChangeTagEffect : public CEffect
{
public:
  // The token's text as a tag; there is no "this" or "from" form.
  void ReadValue(const ScriptToken& value) override;
  // "TAG_CHANGE" with NEW, the new tag's letters, also for the null tag.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

  const CCountryTag& GetNewTag() const { return m_NewTag; }
  // The Error line with the file and line when the reader's value names no country.
  static void CheckValue(const ScriptReader& reader);

private:
  CCountryTag m_NewTag;
};
