/*
 * Holds the common part of a diplomatic exchange between an actor and a recipient: its state, its
 * copying into commands, its save block and the checks that concrete actions can share. A command
 * carries a clone of the action, stamped with the date it was given. The checks answer true when
 * they fail; they then set the level to 1 and fill in the reason, each only if the caller passed a
 * pointer for it. Text for a reason is built only when it is wanted.
 */
#include "diplomacy/diplomaticaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstring>
#include <iterator>

namespace
{
// The shared null action is made before any game exists.
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The level ties in with the checks below: a failed check leaves level 1, which is above 0 and so
// still valid, but not above 1 and so not selectable.
const SLuaMember DIPLOMATIC_ACTION_LUA_MEMBERS[] = {
    {"GetType", "(self)", "CDiplomaticAction::GetType: the step of the exchange"},
    {"GetValue", "(self)", "CDiplomaticAction::GetValue: the variant flag"},
    {"SetValue", "(self, boolean)", "CDiplomaticAction::SetValue"},
    {"IsValid", "(self)", "CDiplomaticAction::IsValid: allowed above level 0"},
    {"IsSelectable", "(self)", "CDiplomaticAction::IsSelectable: allowed above level 1"},
    {"GetAIAcceptance", "(self)", "CDiplomaticAction::GetAIAcceptance: the addressee AI's readiness"},
    {"PROPOSE", "EType", "CDiplomaticAction::PROPOSE: 0"},
    {"DECLINE", "EType", "CDiplomaticAction::DECLINE: 1"},
    {"ACCEPT", "EType", "CDiplomaticAction::ACCEPT: 2"},
};
} // namespace

// C++ initialises members in the order the class declares them, so m_Date has to be declared ahead
// of m_LastCommandDate, which copies it.
CDiplomaticAction::CDiplomaticAction(int32_t keyword, const CCountryTag& actor, const CCountryTag& recipient)
    : m_Actor(actor), m_Recipient(recipient), m_Date(Today()), m_LastCommandDate(m_Date)
{
  SetKeyword(keyword);
}

std::unique_ptr<CCommand> CDiplomaticAction::CreateCommand()
{
  // This action is stamped as well as the copy. The copy needs its own stamp because CopyTo gives
  // a clone the action's date as its last command date.
  m_LastCommandDate = Today();
  std::unique_ptr<CDiplomaticAction> copy = Clone();
  if (copy != nullptr)
    copy->SetLastCommandDate(m_LastCommandDate);
  // The command takes ownership of the copy. Clone may answer null, and the command is then made
  // with a null action.
  return std::make_unique<CDiplomaticActionCommand>(std::move(copy));
}

CString CDiplomaticAction::GetTitle() const
{
  // The text key is the short name with TITLE put straight after it, so a short name of ABC looks
  // up ABCTITLE.
  return GetText(TEXT_TAG, GetShortName() + "TITLE").ToString(GetDisplayGrammar());
}

// The keyword is not copied, so a clone must get it from its own construction. A member added to
// this class has to be added here too, or clones will lack it.
void CDiplomaticAction::CopyTo(CDiplomaticAction& clone) const
{
  clone.m_Type = m_Type;
  clone.m_Actor = m_Actor;
  clone.m_Recipient = m_Recipient;
  clone.m_Value = m_Value;
  clone.m_Date = m_Date;
  clone.m_LastCommandDate = m_Date;
}

// --- Blocks ---

void CDiplomaticAction::WriteMembers(ScriptWriter& writer) const
{
  // The step is saved as its number, so renumbering EType would change the meaning of existing
  // saves.
  writer.WriteMember(KEYWORD_TYPE, static_cast<int32_t>(m_Type));
  // Countries are saved by tag text and looked up again by ReadTag, so a save doesn't depend on
  // country indices.
  writer.WriteMember(KEYWORD_ACTOR, CString(m_Actor.GetTag()));
  writer.WriteMember(KEYWORD_RECIPIENT, CString(m_Recipient.GetTag()));
  writer.WriteMember(KEYWORD_DATE, m_Date);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  writer.WriteMember(KEYWORD_LAST_COMMAND_DATE, m_LastCommandDate);
}

// Text that can't be read leaves the tag as it was. An unknown tag becomes the null tag and is
// reported as malformed, except "---", which gives the null tag without a report.
void CDiplomaticAction::ReadTag(ScriptReader& reader, CCountryTag& tag)
{
  CString text;
  if (!reader.ReadString(text))
    return;
  const CCountryTag found = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
  tag = found.IsValid() ? found : NULL_COUNTRY_TAG;
  if (!found.IsValid() && std::strcmp(text.GetBuffer(), "---") != 0)
    reader.ReportMalformed();
}

void CDiplomaticAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE:
  {
    int32_t type = 0;
    // The bounds keep the cast to EType within the known steps; a number outside them leaves
    // m_Type unchanged.
    if (reader.ReadInt(type, PROPOSE, RETRIEVE_OR_RESEND))
      m_Type = static_cast<EType>(type);
    return;
  }
  case KEYWORD_ACTOR: ReadTag(reader, m_Actor); return;
  case KEYWORD_RECIPIENT: ReadTag(reader, m_Recipient); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  case KEYWORD_VALUE: reader.ReadBool(m_Value); return;
  case KEYWORD_LAST_COMMAND_DATE: reader.ReadDate(m_LastCommandDate); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- The shared checks ---

namespace
{
// Lowers the level to 1 and, when asked, gives the reason; answers true, the check having failed.
bool Fail(int32_t* level, CString* reason, const LocalisedText& text)
{
  if (level != nullptr)
    *level = 1;
  if (reason != nullptr)
    *reason = text.ToString(GetDisplayGrammar());
  // Answering true lets a check end in "condition && Fail(...)", so that level and reason are
  // touched only when the condition holds.
  return true;
}

// A failure whose reason nobody asked for: the computer players' checks ask for the level alone, many a day, and
// the reason's text (a look-up, a date written out) would be made for nothing.
bool FailWithoutReason(int32_t* level)
{
  if (level != nullptr)
    *level = 1;
  return true;
}

bool Fail(int32_t* level, CString* reason, const char* key)
{
  // The null test comes before GetText, so callers that want only the level skip the look-up.
  return reason == nullptr ? FailWithoutReason(level) : Fail(level, reason, GetText(TEXT_TAG, key));
}

bool IsRebels(const CCountryTag& tag) { return std::strcmp(tag.GetTag(), "REB") == 0; }

// The diplomat and influence checks apply to these two steps only; an answer, accept or decline,
// passes them untested.
bool IsProposal(int32_t type) { return type == CDiplomaticAction::PROPOSE || type == CDiplomaticAction::RETRIEVE_OR_RESEND; }

bool FailsNeutrality(const CCountryTag& tag, int32_t* level, CString* reason, EDiplomacyDefine limit, const char* key)
{
  const CCountry* country = tag.GetCountry();
  const CFixedPoint defined = GetDefine(limit);
  // A country exactly at the limit passes: with a limit of 60, neutrality 60 is fine and 60.01
  // fails. A tag without a country passes too.
  if (country == nullptr || !(country->GetNeutrality() > defined))
    return false;
  if (reason == nullptr)
    return FailWithoutReason(level);
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(CString("NOW"), CString(country->GetNeutrality(), 2));
  text.SetArgument(CString("LIM"), CString(defined));
  return Fail(level, reason, text);
}
} // namespace

bool CDiplomaticAction::CheckNotSelf(int32_t* level, CString* reason) const
{
  return m_Actor.GetIndex() == m_Recipient.GetIndex() && Fail(level, reason, "ACT_NO_SELF");
}

bool CDiplomaticAction::CheckRecognised(int32_t* level, CString* reason) const
{
  const CCountry* actor = m_Actor.GetCountry();
  const CCountry* recipient = m_Recipient.GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return false;
  // Each side's own status is asked, so recognition withheld in either direction fails the check.
  // If either country is missing, the check passes.
  if (actor->GetRelation(m_Recipient).RecognisesTarget() && recipient->GetRelation(m_Actor).RecognisesTarget())
    return false;
  return Fail(level, reason, "NOTRECOGNISED");
}

bool CDiplomaticAction::CheckNotAtWar(int32_t* level, CString* reason) const
{
  const CCountry* actor = m_Actor.GetCountry();
  // An action on oneself passes here and is left to CheckNotSelf, before any relation with oneself
  // is looked up.
  if (actor == nullptr || m_Recipient.GetIndex() == m_Actor.GetIndex())
    return false;
  // Rebels on either side count as being at war, even when the relation holds no war.
  if (actor->GetRelation(m_Recipient).GetWar() == nullptr && !IsRebels(m_Recipient) && !IsRebels(m_Actor))
    return false;
  return Fail(level, reason, "WEWAR");
}

bool CDiplomaticAction::CheckDiplomatNotEnroute(int32_t* level, CString* reason) const
{
  const CCountry* actor = m_Actor.GetCountry();
  // The type is tested first, so answers never reach the look-up of a diplomat under way.
  if (!IsProposal(m_Type) || actor == nullptr || !actor->HasDiplomatEnroute(m_Recipient))
    return false;
  if (reason == nullptr)
    return FailWithoutReason(level);
  LocalisedText text = GetText(TEXT_TAG, "ENROUTE");
  text.SetArgument(CString("DATE"), actor->GetDiplomatEnrouteDate(m_Recipient.GetIndex()).ToLongText());
  return Fail(level, reason, text);
}

bool CDiplomaticAction::CheckInfluence(int32_t* level, CString* reason, EDiplomacyDefine cost) const
{
  const CCountry* actor = m_Actor.GetCountry();
  const CFixedPoint defined = GetDefine(cost);
  // Having exactly the cost is enough: with a cost of 5, influence 5 passes and 4.99 fails.
  // Nothing is spent here.
  if (!IsProposal(m_Type) || actor == nullptr || !(actor->GetDiploInfluence() < defined))
    return false;
  if (reason == nullptr)
    return FailWithoutReason(level);
  LocalisedText text = GetText(TEXT_TAG, "DIP_NO_INFL");
  text.SetArgument(CString("INF"), CString(defined, 2));
  return Fail(level, reason, text);
}

bool CDiplomaticAction::CheckNotSubject(int32_t* level, CString* reason) const
{
  const CCountry* actor = m_Actor.GetCountry();
  // Only the actor is tested; a recipient that is a puppet does not fail this check.
  return actor != nullptr && actor->IsPuppet() && Fail(level, reason, "SUBJECT");
}

bool CDiplomaticAction::CheckActorNeutrality(int32_t* level, CString* reason, EDiplomacyDefine limit) const
{
  return FailsNeutrality(m_Actor, level, reason, limit, "DIP_TO_NEUTR");
}

bool CDiplomaticAction::CheckRecipientNeutrality(int32_t* level, CString* reason, EDiplomacyDefine limit) const
{
  return FailsNeutrality(m_Recipient, level, reason, limit, "DIP_THEY_TO_NEUTR");
}

// --- The null action ---

CNullDiplomaticAction& CNullDiplomaticAction::GetShared()
{
  // Made on the first call and handed to every caller as the same object, so a change made through
  // the reference is seen by all.
  static CNullDiplomaticAction shared;
  return shared;
}

const SLuaClass& GetDiplomaticActionLuaClass()
{
  static const SLuaClass luaClass = {"CDiplomaticAction", DIPLOMATIC_ACTION_LUA_MEMBERS,
                                     std::size(DIPLOMATIC_ACTION_LUA_MEMBERS)};
  return luaClass;
}

TextVariableList CDiplomaticAction::MakeMessageVariables() const
{
  TextVariableList variables;
  // Without a local country the list holds just the two names below. Otherwise the player's
  // variables come first, and the names are added to this local list.
  if (CCountry* player = CCurrentGameState::GetInstance()->GetLocalCountry().GetCountry())
    variables = player->GetTextVariables();
  variables.push_back({CString("ACTOR"), GetActor().GetName()});
  variables.push_back({CString("RECIPIENT"), GetRecipient().GetName()});
  return variables;
}
