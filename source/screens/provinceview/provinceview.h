// CProvinceView: the panel of the province (or provinces) selected on the map: name or count, picture, owner and
// occupier flags, income, revolt risk, population, weather, time of day, wind, temperature, resource,
// infrastructure, guerrilla supporter, claims and the priority star. Made once for the game and rebuilt from its
// layout when the file that defines "province_view" is reloaded.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>
#include <string>

class CBuildingMember;
class CButton;
class CCheckBox;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CProvince;
class CRegion;

class CProvinceView : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "province_view";
  static constexpr const char* SPECIAL_BUILDINGS = "spec_buildings";
  static constexpr const char* CLAIM_ENTRY = "prov_claims_entry";
  // The tag the controller knows the panel's elements by.
  static constexpr const char* SCOPE = "province_view";
  // A province's own picture: this, its id and ".dds".
  static constexpr const char* PICTURE_PREFIX = "gfx/interface/prov_pictures/provimg_";
  // The map modes of the resource and revolt-risk icons.
  static constexpr int32_t RESOURCE_MAP_MODE = 10;
  static constexpr int32_t REVOLT_RISK_MAP_MODE = 12;

  // Builds the windows at once (hidden); the screen is not owned and outlives the view.
  explicit CProvinceView(CInGameScreen& screen);
  ~CProvinceView() override;

  // The windows anew from their types, keeping whether the panel was shown; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // The province stored and the panel built for it (for the whole selection when it holds several).
  void Refresh(CProvince* province);
  void Show();
  void Hide();
  bool IsVisible() const;
  // Every frame while shown: what changes while the panel is open.
  void Update();
  // The tooltip of an element of the panel or of its rows; empty for any other.
  SToolTipText GetTooltip(const CGuiObject* element) const;
  // The tooltip of the last member of the list (in the window, else the folder) that holds the element.
  SToolTipText GetBuildingTooltip(const char* list, const CGuiObject* element) const;

  // The region's figures: name, population, free workers, development, income and factories.
  void RefreshRegion();
  // The region's factories as pips, rebuilt when their number changes; never fewer than five pips.
  void RefreshFactoryBox(const CRegion& region);
  static constexpr int32_t FACTORY_PIPS = 5;

  // The catalogue of the special-building types that can be ordered, in the database's order.
  void BuildSpecialBuildingCatalogue();
  // The region's special buildings the player may see, one slot each, and an empty slot where one may be ordered;
  // rebuilt when their number changes.
  void RefreshSpecialBuildingBox(const CRegion& region);
  // The folder gives way to the catalogue.
  void OpenSpecialBuildings();
  // A slot of the region's list holds a building under construction.
  bool IsSpecialBuildingInProgress() const { return m_SpecialBuildingInProgress; }
  bool HasSpecialBuildingOf(const class CEconomyBuildingTemplate& buildingTemplate) const;
  // The slot of the building of the type in the province leaves the list.
  void RemoveSpecialBuildingSlot(int32_t province, int32_t templateIndex);

  // The militia button's rule: never in a province the player controls; else the player's manpower, supplies
  // and money for the province's militia units, and the province in reach.
  bool MayDraftMilitia() const;
  // The province or a province of its regions borders the player's country.
  bool IsInMilitiaReach() const;
  // The supplies and money supporting the province's guerrillas costs (negative: what is paid).
  CFixedPoint GetMilitiaSupplyCost() const;
  CFixedPoint GetMilitiaMoneyCost() const;
  // The day the support would end, as the militia texts give it: day.month.year.
  CString GetMilitiaEndDate() const;

  // The temperature's text: "§G+" above 0, "§R" below, "§Y" at 0, one decimal and "C".
  static CString FormatTemperature(int32_t thousandths);
  // The wind's frame, 0 to 100: speeds above 30 show as 30.
  static int32_t GetWindFrame(int32_t thousandths);
  // The weather icon's frame of a weather kind's key.
  static int32_t GetWeatherFrame(const CString& key);

  CFixedWindow* GetWindow() const { return m_Window; }
  CFixedWindow* GetFolder() const { return m_Folder; }
  CFixedWindow* GetSpecialBuildingsWindow() const { return m_SpecialBuildings; }
  CProvince* GetProvince() const { return m_Province; }
  // The picture file shown, empty for a terrain sprite or none.
  const CString& GetPictureFile() const { return m_PictureFile; }

  // Handlers; public for the layout's glue.
  void OnClose();
  void OnFlagClicked(CButton* button);
  void OnPriorityToggled();
  void CloseSpecialBuildings();
  void OnResourceIcon();
  void OnRevoltRiskIcon();
  void OnRegionEconomy();
  void OnDraftMilitia();

private:
  void Bind();
  void Release();
  void ShowPicture();
  void RefreshClaims();
  // The flags of the countries that asked the player for help at the province.
  void RefreshAlliedCooperation();
  void UpdateAlliedCooperation();
  void RefreshBuildingList();
  void RefreshAdjacencies();
  SToolTipText GetMilitiaTooltip() const;
  // The elements of the panel that explain themselves: terrain, title, weather, flags, population, income, ...
  SToolTipText GetElementTooltip(const CGuiObject* element) const;
  CString GetPopulationTooltip() const;
  SToolTipText GetRegionTooltip(const CString& name) const;
  const CRegion* GetRegion() const;
  void UpdateRevoltRisk() const;
  void UpdatePopulation() const;
  void UpdateResource() const;
  void UpdatePriority() const;
  bool IsControlledByPlayer() const;
  // The shown occupier flag's country when it is clicked: the controller's.
  CCountryTag GetFlagCountry(const CButton* button) const;

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  CFixedWindow* m_Folder = nullptr;
  CFixedWindow* m_SpecialBuildings = nullptr;
  CProvince* m_Province = nullptr;
  CGuiObject* m_HiddenOccupierFlag = nullptr;
  CCountryTag m_Owner;
  CCountryTag m_Controller;
  CString m_PictureFile;
  bool m_PictureShown = false;
  // The last province told to have no picture, 0 after one with a picture.
  int32_t m_UnpicturedProvince = 0;
  CCheckBox* m_PriorityBox = nullptr;
  bool m_SpecialBuildingInProgress = false;
  // The flags of "allied_cooperation" last built, and for which province.
  int32_t m_CooperationCount = 0;
  int32_t m_CooperationProvince = -1;
  // The shortcut letters the building members took.
  std::string m_BuildingLetters;

  CButtonObserverGlue<CProvinceView> m_CloseGlue{this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 &CProvinceView::OnClickClose};
  CButtonObserverGlue<CProvinceView> m_FlagGlue{this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                &CProvinceView::OnFlagClicked};
  CButtonObserverGlue<CProvinceView> m_SpecialCloseGlue{this, &CProvinceView::CloseSpecialBuildings};
  CButtonObserverGlue<CProvinceView> m_RegionGlue{this, &CProvinceView::OnRegionEconomy};
  CButtonObserverGlue<CProvinceView> m_MilitiaGlue{this, &CProvinceView::OnDraftMilitia};
  CButtonObserverGlue<CProvinceView> m_ResourceGlue{this, &CProvinceView::OnResourceIcon};
  CButtonObserverGlue<CProvinceView> m_RevoltRiskGlue{this, &CProvinceView::OnRevoltRiskIcon};
  CCheckBoxObserverGlue<CProvinceView> m_PriorityGlue{this,    nullptr, &CProvinceView::OnPriorityToggled,
                                                      &CProvinceView::OnPriorityToggled, nullptr, nullptr, nullptr};
  CButtonBindings m_Bindings;

  void OnClickClose(CButton*) { OnClose(); }
};
