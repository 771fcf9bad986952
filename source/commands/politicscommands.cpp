/*
 * Applies a player's choices about ministers and parties to the country, and translates positions
 * and ideologies to and from the database indices under which they travel. Validity is judged from
 * the live country, including who may hold an office and how high dissent is. The change itself is
 * made wherever the command runs, while messages are posted just for the local player's country.
 * Outlawing and recalling share one template whose bool parameter picks the direction.
 */
#include "commands/politicscommands.h"

#include "commands/commandshape.h"
#include "config/defines.h"
#include "country/country.h"
#include "messages/messagehandler.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

void PostCountryMessage(const char* type, const TextVariableList& variables, const CCountryTag& country)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, country, nullptr, CCountryTag()));
}
} // namespace

void WriteField(ScriptWriter& writer, int32_t key, const CGovernmentPosition* position)
{
  if (position != nullptr)
    writer.WriteMember(key, position->GetIndex());
}

void ReadPositionMember(ScriptReader& reader, const CGovernmentPosition*& position)
{
  int32_t index = 0;
  if (reader.ReadInt(index))
    position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionByIndex(index);
}

void WriteField(ScriptWriter& writer, int32_t key, const CIdeology* ideology)
{
  if (ideology != nullptr)
    writer.WriteMember(key, ideology->GetIndex());
}

// The range test stands before the lookup because the index comes from the stream. With five
// ideologies, 0 to 4 are looked up, while -1 and 5 give null. If no number can be read, the
// pointer keeps its earlier value.
void ReadIdeologyMember(ScriptReader& reader, const CIdeology*& ideology)
{
  int32_t index = 0;
  if (!reader.ReadInt(index))
    return;
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  ideology = index >= 0 && index < ideologies.GetIdeologyCount() ? ideologies.GetIdeologyByIndex(index) : nullptr;
}

// --- The minister ---

CChangeMinisterCommand::CChangeMinisterCommand(const CCountryTag& country, const CMinister* minister,
                                               const CGovernmentPosition* position)
    : m_Minister(minister != nullptr ? minister->GetId() : CID()), m_Position(position), m_Country(country)
{
}

// The command keeps the id and not a pointer, so a minister who has gone since the command was
// made resolves to null here and does not leave a dangling pointer.
CMinister* CChangeMinisterCommand::GetMinister() const { return TObjectRef<CMinister>(m_Minister).Resolve(); }

bool CChangeMinisterCommand::IsValid() const
{
  const CMinister* minister = GetMinister();
  const CCountry* country = m_Country.GetCountry();
  // Offices count from 1, so a position with index 0 is refused along with a missing one.
  if (m_Country.GetIndex() == 0 || country == nullptr || minister == nullptr || !minister->IsReal() ||
      m_Position == nullptr || m_Position->GetIndex() < 1)
    return false;
  // Another country's minister, or one without a type for the position, would hold an office not his.
  const int32_t position = m_Position->GetIndex();
  // The minister must be among the country's candidates or already sit in this very office.
  // GetMinister returns a reference, so the comparison of addresses asks for the same minister and
  // not for an equal one. The const_cast just matches the pointer type the list holds.
  if (!minister->CanTakePosition(position) ||
      (!country->GetPossibleMinisters().Contains(const_cast<CMinister*>(minister)) &&
       &country->GetMinister(position) != minister))
    return false;
  return IsSentForCountry(*this, m_Country);
}

void CChangeMinisterCommand::Execute()
{
  CCountry* country = m_Country.GetCountry();
  const CMinister* minister = GetMinister();
  if (country == nullptr || minister == nullptr || m_Position == nullptr)
    return;
  country->SetMinister(m_Position->GetIndex(), *minister);
  // The appointment above must happen on all machines alike; what follows is a message for one
  // player, so leaving early here does not touch the game state.
  if (!IsLocalPlayersCountry(m_Country))
    return;
  // The personality is asked for by position, since a minister's type depends on the office he
  // takes. An invalid type gives an empty description, and the message is still posted.
  const CMinisterType* personality = minister->GetPersonality(m_Position->GetIndex());
  const TextVariableList variables = {
      {CString("MINISTERNAME"), minister->GetName()},
      {CString("PERSONALITY_DESC"), personality->IsValid() ? personality->BuildFullTooltip() : CString()},
      {CString("POSITION"), Localise(m_Position->GetKey())}};
  PostCountryMessage("MINISTER_APPOINTED", variables, m_Country);
}

// --- The parties ---

template <class Kind, int32_t type, bool outlaws> bool TPartyCommand<Kind, type, outlaws>::IsValid() const
{
  return m_Country.GetIndex() != 0 && m_Country.GetCountry() != nullptr && m_Party != nullptr &&
         m_Party->IsValid() && IsSentForCountry(*this, m_Country);
}

template <class Kind, int32_t type, bool outlaws> void TPartyCommand<Kind, type, outlaws>::Execute()
{
  CCountry* country = m_Country.GetCountry();
  if (country == nullptr || m_Party == nullptr)
    return;
  // The template's bool goes straight into both calls: true sets the party's flag and the
  // country's election flag 1, false clears both. The two must change together, or a recalled
  // party would leave the lock behind.
  country->GetPopularity().SetOutlawed(m_Party, outlaws);
  // The lock: no further outlawing until a recall or the next election.
  country->SetElectionFlag(1, outlaws);
  if (IsLocalPlayersCountry(m_Country))
    PostCountryMessage(outlaws ? "PARTYOUTLAW" : "PARTYRECALL", {{CString("PARTYNAME"), m_Party->GetPartyName(m_Country)}},
                       m_Country);
}

// The template's bodies stand in this source file, so other files that use the two commands can
// link only because both instantiations are made here. A further party command needs its own line.
template class TPartyCommand<COutlawPartyCommand, KEYWORD_OUTLAW_PARTY, true>;
template class TPartyCommand<CRecallPartyCommand, KEYWORD_RECALL_PARTY, false>;

bool CSupportPartyCommand::IsValid() const
{
  if (m_Country.GetIndex() == 0 || m_Country.GetCountry() == nullptr || m_Party == nullptr || !m_Party->IsValid() ||
      !IsSentForCountry(*this, m_Country))
    return false;
  const CCountry& country = *m_Country.GetCountry();
  // The division drops the fraction of the limit, so dissent is held against a whole number. A raw
  // limit of 20500 becomes 20 and then 20000: a raw dissent of 20000 passes, and 20200 is refused.
  const int64_t limit = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_LIMIT).GetRaw() / 1000;
  return !country.GetPopularity().IsOutlawed(m_Party->GetIndex()) && country.GetDissent().GetRaw() <= limit * 1000;
}

void CSupportPartyCommand::Execute()
{
  // The whole check runs again, not just the null tests, because dissent or the party's status may
  // have changed since the command was posted. It also covers the pointers dereferenced below.
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  CIdeologyData& popularity = country.GetPopularity();
  const CFixedPoint value = popularity.GetValue(m_Party->GetIndex());
  // A party that already holds everything cannot gain, and leaving here also spares the country
  // the dissent it would otherwise pay.
  if (value == CIdeologyData::TOTAL)
    return;
  popularity.SetValue(m_Party->GetIndex(), value + GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_PCT), 2);
  country.SetDissent(country.GetDissent() + GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_DISSENT));
}
