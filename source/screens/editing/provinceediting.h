// The in-game screen's editing modes of a start scenario, a developer's aid: with KESTREL_EDIT_MODES set to 1 in
// a game of this machine alone, F9 cycles the modes (off, population, controller, core, owner, goods), and a left
// click on a province posts one editing command, which changes the province and its history file. In the
// population mode a click adds the step and a click with Shift held takes it away (never more than the province
// holds), F10 cycles the step (10,000, 100,000, 1,000,000); in the goods mode the click sets the goods type's
// deposit to the quantity, F10 cycles the type. In the country modes a click with Ctrl held copies the clicked
// province's controller into the mode's country and edits nothing. Ctrl+F9 runs the national waters pass over
// every sea province.
#pragma once

#include "core/fixedpoint.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CEditProvinceCommand;
class CProvince;

class CProvinceEditing
{
public:
  enum EMode : int32_t
  {
    MODE_OFF,
    MODE_POPULATION,
    MODE_CONTROLLER,
    MODE_CORE,
    MODE_OWNER,
    MODE_GOODS,
    MODE_COUNT,
  };
  static constexpr const char* SWITCH_VARIABLE = "KESTREL_EDIT_MODES";
  static constexpr int32_t POPULATION_STEPS[] = {10000, 100000, 1000000};

  // Off unless the switch is set to 1 in the environment.
  static bool IsSwitchedOn();

  // The modes answer only while enabled; the country modes start with the country given.
  CProvinceEditing(bool enabled, const CCountryTag& country) : m_Enabled(enabled), m_Country(country) {}

  bool IsEnabled() const { return m_Enabled; }
  EMode GetMode() const { return m_Mode; }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetPopulationStep() const { return POPULATION_STEPS[m_Step]; }
  int32_t GetGoodsIndex() const { return m_Goods; }
  CFixedPoint GetGoodsQuantity() const { return m_Quantity; }

  // F9 to the next mode, F10 to the next step or goods type (goodsCount: the goods types, the null one at index
  // 0 included); false for any other key, or while disabled.
  bool OnKey(int32_t key, int32_t goodsCount);
  // Ctrl+F9's pass over every sea province; null while disabled.
  std::unique_ptr<CEditProvinceCommand> MakeNationalWatersEdit() const;
  // The edit a click on the province makes in the current mode; null when the click edits nothing (no mode, the
  // pick of a controller, people to take that the province lacks).
  std::unique_ptr<CEditProvinceCommand> OnClick(const CProvince& province, bool shift, bool pick);

private:
  bool m_Enabled;
  EMode m_Mode = MODE_OFF;
  CCountryTag m_Country;
  int32_t m_Step = 0;
  int32_t m_Goods = 1;
  CFixedPoint m_Quantity = CFixedPoint(1);
};
