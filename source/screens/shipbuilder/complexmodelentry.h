// CComplexModelEntry: one model of the open slot's component in the slot editor's "model_list": its picture, name
// and key values, greyed when the country lacks its technology or the hull has no room or carrier deck for it;
// "select" fits it. CComplexModelStatEntry: one stat of a sample ship in the designer's stat lists.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>
#include <memory>

class CHistoricalModel;
class CInGameScreen;
class CShipBuilder;
class CSubUnit;
class CSubUnitDefinition;

// The stat key that the localised text of base + n + "_NAME" names ("RANGE", "SEA_ATTACK", ...); empty when that
// key has no text of its own.
CString FindStatKey(const CString& base, int32_t n);

class CComplexModelEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "editor_model_entry";

  CComplexModelEntry(CInGameScreen* controller, CShipBuilder* builder, const CSubUnitDefinition& component,
                     const CHistoricalModel& model, int32_t slotLevel);
  ~CComplexModelEntry() override;

  // The designer fits this model into its open slot.
  void Choose();
  SToolTipText GetToolTip() const;

  const CHistoricalModel& GetModel() const { return m_Model; }
  const CSubUnitDefinition& GetComponent() const { return m_Component; }
  bool IsSelectable() const { return m_Selectable; }
  const CString& GetPicture() const { return m_Picture; }

private:
  // The first check the model fails, as the tooltip's last line; empty when it passes them all.
  CString FindFailedCheck() const;
  // What the design's other filled slots weigh: the open slot's model at the level it held is left out.
  int32_t GetOtherWeight() const;

  CButtonObserverGlue<CComplexModelEntry> m_SelectObserver{this, &CComplexModelEntry::Choose};
  CInGameScreen* m_Controller;
  CShipBuilder* m_Builder;
  const CSubUnitDefinition& m_Component;
  const CHistoricalModel& m_Model;
  std::unique_ptr<CSubUnit> m_Sample;
  int32_t m_SlotLevel;
  bool m_Selectable = true;
  CString m_Picture;
  CButtonBindings m_Bindings;
};

class CComplexModelStatEntry : public CStandardlistboxItem
{
public:
  // The ship is only read while the entry is built.
  CComplexModelStatEntry(CInGameScreen* controller, const CString& keyBase, const CSubUnit& ship, const CString& windowType);

  // The stat's label.
  SToolTipText GetToolTip() const;
  const CString& GetKeyBase() const { return m_KeyBase; }
  const CString& GetValue() const { return m_Value; }

private:
  CString m_KeyBase;
  CString m_Value;
};
