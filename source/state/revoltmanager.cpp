// The revolt manager's work on the world: a country made independent.
#include "politics/revoltmanager.h"

#include "combat/combatmanager.h"
#include "country/country.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <memory>

namespace
{
constexpr int32_t INDEPENDENCE_BRIGADES = 3;

// An army of the country in the province (a division, the land unit that holds brigades) of brigades of the type.
void RaiseArmy(CCountry& country, CProvince& province, const CSubUnitDefinition& type)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_DIVISION, country.GetCountryTag());
  army->RegisterId(NewUnitId());
  army->SetDisplay(state.GetInGameIdler());
  for (int32_t i = 0; i < INDEPENDENCE_BRIGADES; ++i)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnitOfClass(type);
    // The owner first, so that the name is registered with the country.
    brigade->SetOwnerTag(country.GetCountryTag());
    brigade->RegisterId(NewUnitId());
    brigade->SetDefinition(type);
    brigade->SetName(country.GetSubUnitName(&type, &province));
    brigade->SetHomeProvince(&province);
    army->AddSubUnit(std::move(brigade));
  }
  army->SetName(country.GetUnitName(&type, CUnit::KIND_DIVISION));
  CUnit* placed = army.release();
  country.AddUnit(placed);
  placed->MoveTo(&province);
  placed->UpdateCounterStyle();
  state.GetCombatManager().OnUnitEntersProvince(placed, &province);
}
} // namespace

void CRevoltManager::GrantIndependence(const CCountryTag& freedTag, const CList<CProvince*>& provinces)
{
  CCountry* freed = freedTag.IsValid() ? freedTag.GetCountry() : nullptr;
  if (provinces.IsEmpty() || freed == nullptr)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate now = state.GetCurrentDate();
  const CCountryTag oppressorTag = provinces.GetHeadData()->GetController();

  CTorDate dayBefore = now;
  dayBefore.AddDays(-1);
  CList<CCountryTag> met;
  for (CProvince* province : provinces)
  {
    const CCountryTag controller = province->GetController();
    if (!met.Contains(controller))
    {
      met.Append(controller);
      if (CCountry* held = controller.IsValid() ? controller.GetCountry() : nullptr; held != nullptr && held != freed)
      {
        freed->GetRelation(controller).SetLastWarDate(dayBefore);
        held->GetRelation(freedTag).SetLastWarDate(dayBefore);
      }
    }
    province->Conquer(freedTag, now, true, false, false);
    if (!province->HasCore(freedTag))
      province->AddCore(freedTag, true);
    if (province->GetId() == freed->GetHistoricalCapital() && freed->GetCapitalId() != province->GetId())
      freed->SetCapital(province->GetId(), false);
  }

  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();

  if (const CCountry* oppressor = oppressorTag.IsValid() ? oppressorTag.GetCountry() : nullptr;
      oppressor != nullptr && oppressor != freed)
  {
    const std::vector<int32_t>& levels = oppressor->GetTechnologyStatus().GetLevels();
    CTechnologyStatus& technology = freed->GetTechnologyStatus();
    for (size_t i = 0; i < levels.size(); ++i)
      if (technology.GetLevel(static_cast<int32_t>(i)) < levels[i])
        technology.SetLevel(static_cast<int32_t>(i), levels[i]);
  }

  if (const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade")))
    for (CProvince* province : provinces)
      if (province->GetProvinceModifier().GetValueFlexible(MODIFIER_IC) > CFixedPoint())
        RaiseArmy(*freed, *province, *infantry);

  TextVariableList variables = {
      {CString("MESSENGER"), GetText(TEXT_TAG, CString("MESSAGE_HEAD_CHAN")).ToString(GetDisplayGrammar())},
      {CString("ACTOR"), CString(freedTag.GetTag())},
      {CString("OPRESSOR"), CString(oppressorTag.GetTag())},
  };
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("INDEPENDANCE")), variables, freedTag,
                                 freed->GetCapitalLocation(), freedTag),
                        freed, &CCountry::GotoFirstCountryCapital);

  freed->FillMinisterPositions(true, false);
}
