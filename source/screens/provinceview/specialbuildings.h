// The province view's special buildings: CSpecBuildingEntry, a slot of "region_spec_building_box" (a building of
// the region, or an empty slot that opens the catalogue); CNewSpecBuildingEntry, a type of the catalogue
// "new_spec_buildings" that orders one; and the two confirmations a filled slot opens, demolishing a finished
// building and cancelling one under construction.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "ingame/tordialog.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CCountry;
class CEconomyBuilding;
class CEconomyBuildingTemplate;
class CGuiObject;
class CInGameIdler;
class CProvinceView;

class CSpecBuildingEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "special_building_entry";

  // The building (null for an empty slot) is found again in its province at every use: a command may have
  // removed it since.
  CSpecBuildingEntry(CInGameIdler* controller, int32_t province, const CEconomyBuilding* building, CProvinceView& view);
  ~CSpecBuildingEntry() override;

  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) const;
  bool OwnsElement(const CGuiObject* element) const;
  // Null for an empty slot, or once the building is gone.
  const CEconomyBuilding* GetBuilding() const;
  int32_t GetProvince() const { return m_Province; }
  bool IsCatalogueOpen() const { return m_CatalogueOpen; }

  void OnSlotButton();
  void OnDemolish();

private:
  void SetButtonImage();

  CInGameIdler* m_Controller;
  CButtonObserverGlue<CSpecBuildingEntry> m_SlotGlue{this, &CSpecBuildingEntry::OnSlotButton};
  CButtonObserverGlue<CSpecBuildingEntry> m_DemolishGlue{this, &CSpecBuildingEntry::OnDemolish};
  // The building's type; 0 for an empty slot.
  int32_t m_Template;
  CProvinceView& m_View;
  bool m_CatalogueOpen = false;
  int32_t m_Province;
  bool m_SlotPictured = false;
  CButtonBindings m_Bindings;
};

class CNewSpecBuildingEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "new_special_building_entry";

  CNewSpecBuildingEntry(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate, CProvinceView& view);
  ~CNewSpecBuildingEntry() override;

  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) const;
  bool OwnsElement(const CGuiObject* element) const;
  const CEconomyBuildingTemplate& GetTemplate() const { return m_Template; }
  // The country holds every goods the type first costs and has its technology.
  static bool CanBuild(const CEconomyBuildingTemplate& buildingTemplate, const CCountry& country);

  void OnBuild();

private:
  CInGameIdler* m_Controller;
  CButtonObserverGlue<CNewSpecBuildingEntry> m_BuildGlue{this, &CNewSpecBuildingEntry::OnBuild};
  CProvinceView& m_View;
  const CEconomyBuildingTemplate& m_Template;
  CButtonBindings m_Bindings;
};

// The confirmations of a filled slot, for the building type in the province: both shields the player's, the
// title and the description (its BUILDING the type's name), 150 pixels right of and below the layout's place.
class CSpecialBuildingConfirmDialog : public CTorDialog
{
public:
  bool Update() override { return IsOpen(); }

protected:
  CSpecialBuildingConfirmDialog(CInGameIdler* controller, CProvinceView& view, int32_t province, int32_t templateIndex,
                                const char* title, const char* description);
  CProvinceView& GetView() const { return m_View; }
  int32_t GetProvince() const { return m_Province; }
  int32_t GetTemplateIndex() const { return m_Template; }

private:
  CProvinceView& m_View;
  int32_t m_Province;
  int32_t m_Template;
};

// Agreed, posts the demolition and takes the building's slot out of the list at once. The slot is found again by
// its building's province and type: the list may have been rebuilt while the dialog stood open.
class CDemolishBuildingConfirmDialog : public CSpecialBuildingConfirmDialog
{
public:
  CDemolishBuildingConfirmDialog(CInGameIdler* controller, CProvinceView& view, int32_t province, int32_t templateIndex);
  void OnAgree() override;
};

// Agreed, cancels the player's last construction of the type in the province, if one is still there.
class CCancelBuildingConfirmationDialog : public CSpecialBuildingConfirmDialog
{
public:
  CCancelBuildingConfirmationDialog(CInGameIdler* controller, CProvinceView& view, int32_t province,
                                    int32_t templateIndex);
  void OnAgree() override;
};
