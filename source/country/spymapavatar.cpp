/*
 * Builds the avatar's tooltip by finding the presence's card entry for a province, looking up its
 * action in the card database and filling the text's arguments.
 */
#include "country/spymapavatar.h"

#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "province/province.h"
#include "text/localisedtext.h"

#include <vector>

int32_t CSpyMapAvatar::GetProvinceId() const { return m_Province.GetId(); }

CString CSpyMapAvatar::GetTooltipFor(const CProvince& province) const
{
  LocalisedText text = GetText(TEXT_TAG, CString("SPY_AVATAR_TIP"));
  text.SetArgument(CString("PROVINCE"), province.GetName());
  const int32_t index = m_Presence.FindCardIndex(province.GetId());
  const std::vector<int32_t> cards = m_Presence.GetCards();
  const std::vector<CString> actions = m_Presence.GetCardActions();
  const std::vector<CTorDate> starts = m_Presence.GetCardStartDates();
  // The index is checked against each of the three lists, as they are fetched separately; a
  // negative one means no entry.
  const bool entry = index >= 0 && static_cast<size_t>(index) < cards.size() &&
                     static_cast<size_t>(index) < actions.size() && static_cast<size_t>(index) < starts.size();
  // The presence keeps the action's name, and the card id completes the lookup key.
  const CSpyAction* action =
      entry ? CSpyCardDatabase::AccessInstance().FindSpyAction(actions[static_cast<size_t>(index)],
                                                                cards[static_cast<size_t>(index)])
            : nullptr;
  CString mission;
  CString due;
  if (action != nullptr)
  {
    mission = GetText(TEXT_TAG, action->GetLocalisedTitle()).ToString(GetDisplayGrammar());
    // The due day is the start plus the action's time in days: 1 March with a time of 30 gives 31
    // March.
    CTorDate date = starts[static_cast<size_t>(index)];
    date.AddDays(action->GetTime());
    due = date.ToText();
  }
  text.SetArgument(CString("MISSION"), mission);
  text.SetArgument(CString("TIME"), due);
  return text.ToString(GetDisplayGrammar());
}
