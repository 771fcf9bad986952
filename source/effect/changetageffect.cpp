/*
 * Moves the scope's country to another tag: ReadValue turns the script's text into the stored tag,
 * Describe prints it, Execute hands both tags to the game state, and CheckValue logs a name the
 * country database does not know.
 */
#include "effect/changetageffect.h"

#include "core/log.h"
#include "effect/effecttexts.h"
#include "country/country.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

void CChangeTagEffect::ReadValue(const ScriptToken& value)
{
  m_NewTag = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

CString& CChangeTagEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, CString("TAG_CHANGE"));
  text.SetArgument(CString("NEW"), HighlightedTag(m_NewTag));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CChangeTagEffect::Execute(CEventScope& scope, int32_t) const
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Both tags must resolve to a changeable country before the game state is touched, so a tag that
  // named no country leaves the game as it was.
  if (state == nullptr || GetChangeableCountry(scope.country) == nullptr || GetChangeableCountry(m_NewTag) == nullptr)
    return;
  state->ChangeTags(scope.country, m_NewTag, true);
}

void CChangeTagEffect::CheckValue(const ScriptReader& reader)
{
  const ScriptToken& value = reader.GetValueToken();
  // An opening brace holds no tag text to look up, so it passes without a report.
  if (value.IsType(TOKEN_OPEN_BLOCK) || CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText()).IsValid())
    return;
  KLOG(LOG_ERROR) << "change_tag names no country: '" << value.GetText() << "' in " << reader.GetFileName()
                  << " line: " << reader.GetLine() << std::endl;
}
