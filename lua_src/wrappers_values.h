// The wrappers that read a stored value or compute a small one for a script, where the game class has no
// member of that shape.
//
// Bound to members directly, with no wrapper here: CCountry "GetNumberOfCurrentResearch",
// "GetTotalConvoyTransports", "GetTotalNeededConvoyTransports", "GetSupplyBalanceAverage",
// "GetMoneyBalanceAverage", "HasExtraManpowerLeft", "GetDefconLevel" (GetDefcon), "GetDeployedSubUnitCounts",
// "GetTheatreSubUnitNeedCounts", "GetRequiredManpowerForPool", "HasFilledProdQueue"; CAIStrategy
// "IsIndustrialist", "IsBalanced"; CNuclearForces "GetSilos"; CProvince "IsCoastal", "IsIsland",
// "GetDistanceWeight"; CWar "GetAttackers", "GetDefenders" (iterator policy), "GetWarScore"; CPeaceAction
// "GetMode"; CGoodsPool "GetFloat"; CFixedPoint "Log", "Exp" (wrappers_numbers.h).
#pragma once

#include "ai/scriptrecords.h"
#include "core/fixedpoint.h"

#include <cstdint>

class CCountry;
class CCountryTag;
class CEconomyBuildingTemplate;
class CSlotData;
class CSubUnitDefinition;

namespace kestrel_lua
{
// CSubUnitDefinition "IsSecondRank": no type is.
bool IsSecondRank(const CSubUnitDefinition& type);

// CResourceValues "GetResourceValues": the country's home production, convoyed-in goods, pool, daily income and
// daily balance of the goods category; vDailyExpense keeps what the record held. A category outside the goods
// raises the error "GetResourceValues".
void GetResourceValues(CResourceValues& values, CCountry& country, int32_t goods);

// CEconomyBuildingDataBase "CanAfford": the amount in thousandths, floor((amount + 0.0005) x 1000), and the
// money of the tag's country both reach the template's initial money cost. False for a tag of no country.
bool CanAfford(const CEconomyBuildingTemplate& buildingTemplate, const CCountryTag& tag, float amount);

// CModelDataBase "GetNumOfSlots", "GetSlot": the slots of the country's current model of the type; 0, and
// null, when the country has no model. A slot index outside the model's slots raises the error "GetSlot".
int32_t GetNumOfSlots(const CSubUnitDefinition& type, const CCountryTag& tag);
CSlotData* GetSlot(const CSubUnitDefinition& type, const CCountryTag& tag, int32_t index);
} // namespace kestrel_lua
