/*
 * Carries out two commands: releasing a country without provinces as a vassal, and bringing a
 * government in exile home. In both, provinces change hands first, MakeVassal then lays the bond
 * where one is due, and UpdateAfterwards runs last, once ownership, bonds and factions stand. New
 * relations are built here and then moved into the game state's diplomacy, which owns them from
 * that point. The validity checks are separate from execution, so each Execute tests its two
 * countries again before using them.
 */
#include "commands/vassalcommands.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "politics/minister.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <memory>
#include <string>

namespace
{
template <class Relation> Relation& AddRelation(CCurrentGameState& state, const CCountryTag& first,
                                                const CCountryTag& second, const CTorDate& start)
{
  auto relation = std::make_unique<Relation>();
  relation->Init(first, second, start);
  Relation& held = *relation;
  state.GetDiplomacy().AddRelation(std::move(relation));
  return held;
}

// The subject becomes the overlord's vassal and follows it in alignment, government (where the overlord's is fit
// for a new country) and faction.
void MakeVassal(CCurrentGameState& state, CCountry& overlord, CCountry& subject, const CTorDate& now)
{
  const CCountryTag& o = overlord.GetCountryTag();
  const CCountryTag& s = subject.GetCountryTag();
  auto bond = std::make_unique<CVassal>();
  bond->Init(o, s, now);
  // The bond is moved into diplomacy two lines below, which leaves the unique pointer empty. This
  // raw pointer is what the overlord's relation keeps and what Apply is called on.
  CVassal* held = bond.get();
  overlord.GetRelation(s).SetDependency(held);
  state.GetDiplomacy().AddRelation(std::move(bond));
  held->Apply();
  subject.SetAlignmentCord(overlord.GetAlignmentCord());
  overlord.AddRelationValue(s, CFixedPoint(500));
  // Governments are compared by address, so a subject that already has the overlord's government
  // is not set to it again.
  if (&subject.GetGovernment() != &overlord.GetGovernment() && overlord.GetGovernment().IsValidForNewCountry())
    subject.SetGovernment(overlord.GetGovernment(), false);
  // Filled after the possible change of government, so the posts are manned under the government
  // the subject ends up with.
  subject.FillMinisterPositions(true, false);
  // An overlord outside every faction leaves the subject's own membership as it was.
  if (overlord.HasFaction())
    subject.JoinFaction(overlord.GetFaction(), false, true);
}

// Call this last, when provinces, bonds and factions are final. Both countries get their knowledge
// before either is refreshed.
void UpdateAfterwards(CCountry& first, CCountry& second)
{
  first.UpdateKnowledge();
  second.UpdateKnowledge();
  // An overlord and a faction changed: battles, access and routes follow.
  first.RefreshAfterRelationChange();
  second.RefreshAfterRelationChange();
}
} // namespace

// Index 0 counts as no country. A true answer also promises that both GetCountry calls are
// non-null, which the IsValid methods below rely on when they dereference "from" after the &&.
template <class Kind, int32_t type> bool TCountryPairCommand<Kind, type>::IsValidPair() const
{
  // A country would become its own vassal.
  return m_From.GetIndex() != 0 && m_To.GetIndex() != 0 && m_From != m_To && m_From.GetCountry() != nullptr &&
         m_To.GetCountry() != nullptr && IsSentForCountry(*this, m_To);
}

// IsValidPair is only declared in the header and defined here, so these two lines provide it for
// the command types. Another pair command validated in a different source file would need its own
// line.
template class TCountryPairCommand<CCreateVassalCommand, KEYWORD_CREATEVASSAL>;
template class TCountryPairCommand<CLiberateCountryCommand, KEYWORD_LIBERATE_COUNTRY>;

bool CCreateVassalCommand::IsValid() const
{
  return IsValidPair() && m_From.GetCountry()->GetNumberOfOwnedProvinces() <= 0;
}

void CCreateVassalCommand::Execute()
{
  CCountry* released = m_From.GetCountry();
  CCountry* overlord = m_To.GetCountry();
  if (released == nullptr || overlord == nullptr || released == overlord)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate now = state.GetCurrentDate();

  // Collected first and granted in one call. With cores 10, 11 and 12, where the overlord owns 10
  // and 11 and has its capital in 10, only 11 can be handed over.
  CList<CProvince*> handed;
  for (const int32_t id : released->GetCoreProvinces())
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr || id == overlord->GetCapitalId() || province->GetOwner().GetIndex() != m_To.GetIndex())
      continue;
    const CCountryTag& controller = province->GetController();
    // A province the overlord owns but a third country occupies is not handed over; one held by
    // rebels is.
    if (controller.GetIndex() == m_To.GetIndex() || std::string(controller.GetTag()) == "REB")
      handed.Append(province);
  }
  // Runs even when no core qualified and the list is empty.
  CRevoltManager::GetInstance()->GrantIndependence(m_From, handed);

  MakeVassal(state, *overlord, *released, now);
  // An alliance already between them is kept.
  if (overlord->GetRelation(m_From).GetAlliance() == nullptr)
  {
    auto alliance = std::make_unique<CAlliance>();
    alliance->Init(m_To, m_From, now);
    // Applied before the move, because the local pointer is empty afterwards.
    alliance->Apply();
    state.GetDiplomacy().AddRelation(std::move(alliance));
  }
  UpdateAfterwards(*released, *overlord);
}

bool CLiberateCountryCommand::IsValid() const
{
  return IsValidPair() && m_From.GetCountry()->IsGovernmentInExile();
}

// A missing country, or the same country on both sides, ends the command without any change.
void CLiberateCountryCommand::Execute()
{
  CCountry* liberated = m_From.GetCountry();
  CCountry* liberator = m_To.GetCountry();
  if (liberated == nullptr || liberator == nullptr || liberated == liberator)
    return;
  LiberateCountry(*liberated, *liberator);
}

void LiberateCountry(CCountry& liberated, CCountry& liberator)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate now = state.GetCurrentDate();
  const CCountryTag& freed = liberated.GetCountryTag();

  // Two countries outside every faction share the null faction, and so count as one faction here.
  const CFaction* faction = liberator.GetFaction();
  // A copy of the list, so the loop does not depend on what a change of controller does to the
  // country's own list.
  const CList<int32_t> owned = liberated.GetOwnedProvinces();
  for (const int32_t id : owned)
  {
    CProvince* province = state.GetProvince(id);
    const CCountry* controller = province != nullptr ? province->GetController().GetCountry() : nullptr;
    // Only control changes here; the country owned these provinces throughout. A province held by
    // the liberator's faction partner goes back, while one held by a member of another faction
    // stays occupied.
    if (controller != nullptr && controller->GetFaction() == faction)
      province->ChangeController(freed, now, true, false, true);
  }
  // Rebuilt once, after the last province has its new controller, and not per province.
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildSupplierAreas();

  // With both countries outside factions the pointers are both null, so no vassal is made. A
  // liberated country in a faction, freed by a liberator without one, does become a vassal and
  // keeps its faction.
  if (liberated.GetFaction() != faction)
    MakeVassal(state, liberator, liberated, now);
  // Ends the exile as well, so the update after it sees the country already restored.
  AnnounceFreedCountry(liberated, liberator);
  UpdateAfterwards(liberated, liberator);
}

void AnnounceFreedCountry(CCountry& freed, const CCountry& liberator)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate now = state.GetCurrentDate();
  const CCountryTag& tag = freed.GetCountryTag();
  for (CCountry* country : state.GetCountries())
    if (country != nullptr && country != &freed && country != &liberator && country->GetNumberOfOwnedProvinces() > 0)
    {
      // The recognising country comes first, the freed one second.
      auto recognition = std::make_unique<CRecognise>();
      recognition->Init(country->GetCountryTag(), tag, now);
      recognition->Apply();
      state.GetDiplomacy().AddRelation(std::move(recognition));
    }

  const CCountryTag local = state.GetLocalCountry();
  TextVariableList variables;
  // Without a valid local country the list starts empty, and the three variables below are still
  // added.
  if (CCountry* player = local.IsValid() ? local.GetCountry() : nullptr)
    variables = player->GetTextVariables();
  const CProvince* capital = freed.GetCapitalLocation();
  variables.push_back({CString("FREE"), tag.GetName()});
  variables.push_back({CString("FROM"), liberator.GetCountryTag().GetName()});
  variables.push_back({CString("FCAPITAL"), capital != nullptr ? capital->GetName() : CString()});
  CMessageHandler& handler = CMessageHandler::Get();
  // The local country gets its own wording when it is the liberator, and the general message
  // otherwise.
  const bool ours = local.IsValid() && local.GetIndex() == liberator.GetCountryTag().GetIndex();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(ours ? "WE_RETURN_EXILE" : "RETURN_EXILE")), variables,
                                 tag, nullptr, CCountryTag()));
  // This flag is what the liberation command's IsValid tests, so a second such command for the
  // same country is refused from here on.
  freed.SetGovernmentInExile(false);
}
