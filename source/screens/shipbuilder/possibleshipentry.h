// CPossibleShipEntry: one ship type of the ship designer's "queue": its name, counter, the model the country's
// technology yields, its cost and time; "select" makes it the designer's hull, "nextmodel" and "prevmodel" step
// through the country's models of it. CWeaponSlotEntry: one fitted slot of the model shown, in its "weapons".
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CCountry;
class CHistoricalModel;
class CInGameScreen;
class CShipBuilder;
class CSubUnitDefinition;

class CWeaponSlotEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "weapon_slot_entry";

  CWeaponSlotEntry(CInGameScreen* controller, const CString& componentKey, int32_t level);

  // The country's name of the component's model, else the plain one; its description and category.
  SToolTipText GetToolTip() const;
  const CString& GetComponentKey() const { return m_ComponentKey; }
  int32_t GetLevel() const { return m_Level; }

private:
  CInGameScreen* m_Controller;
  CString m_ComponentKey;
  int32_t m_Level;
};

class CPossibleShipEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "build_ship_entry";

  // The country's nearest model for its technology is shown first; an unavailable type is listed greyed.
  CPossibleShipEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CShipBuilder* builder, bool available);
  ~CPossibleShipEntry() override;

  // The designer takes the type as its hull and the model shown as its design.
  void Choose();
  // "select" only while the type may be built and the slot editor is closed.
  void Refresh() override;
  // The next model, when the country's list holds it, the type's model size allows it and its technology is
  // researched; the previous one, when there is one.
  void NextModel();
  void PreviousModel();
  void FillWeaponList();
  SToolTipText GetToolTip(const CGuiObject* element) const;

  const CSubUnitDefinition& GetType() const { return m_Type; }
  const CHistoricalModel* GetModel() const { return m_Model; }
  bool IsAvailable() const { return m_Available; }
  // The small photo's file.
  const CString& GetPhoto() const { return m_Photo; }

private:
  void StepToModel(const CHistoricalModel& model);
  SToolTipText GetModelToolTip() const;
  const CCountry* GetCountry() const;

  CButtonObserverGlue<CPossibleShipEntry> m_SelectObserver{this, &CPossibleShipEntry::Choose};
  CButtonObserverGlue<CPossibleShipEntry> m_NextObserver{this, &CPossibleShipEntry::NextModel};
  CButtonObserverGlue<CPossibleShipEntry> m_PreviousObserver{this, &CPossibleShipEntry::PreviousModel};
  CInGameScreen* m_Controller;
  const CSubUnitDefinition& m_Type;
  CShipBuilder* m_Builder;
  const CHistoricalModel* m_Model = nullptr;
  bool m_Available;
  CString m_Photo;
  CButtonBindings m_Bindings;
};
