// CAlliedMissionItem: one country's row of the allied-mission window, built from "allied_mission_item": the box
// that ticks the country, its flag and name, and its assigned and available figures.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "types/countrytag.h"

#include <cstdint>

class CCheckBox;
class CMissionMapmodeWindow;

class CAlliedMissionItem : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "allied_mission_item";

  CAlliedMissionItem(CMissionMapmodeWindow& owner, const CCountryTag& country);
  // The window deletes its rows while the screen stands.
  ~CAlliedMissionItem() override;

  const CCountryTag& GetCountry() const { return m_Country; }
  CCheckBox* GetCheckBox() const { return m_CheckBox; }
  void SetNumbers(int32_t assigned, int32_t available);

private:
  void OnChecked();
  void OnUnchecked();

  CCheckBoxObserverGlue<CAlliedMissionItem> m_BoxObserver;
  CMissionMapmodeWindow& m_Owner;
  CCountryTag m_Country;
  CCheckBox* m_CheckBox = nullptr;
};
