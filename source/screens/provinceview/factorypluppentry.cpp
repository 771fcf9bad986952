/*
 * Draws one factory pip and explains it. The constructor copies the suspended and in-progress
 * states and keeps only the province's number, not the factory's pointer; GetFactory looks the
 * building up again through the game state for each tooltip. The overlays therefore show the state
 * at construction, while the tooltip reports the current one. A press is handed to the view, which
 * decides whether the economy screen opens.
 */
#include "screens/provinceview/factorypluppentry.h"

#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "province/province.h"
#include "economy/provinceeconomy.h"
#include "state/currentgamestate.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "screens/provinceview/provinceview.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

// Suspension outranks construction: a factory that is both gets only the suspended overlay.
// Without a factory the province is stored as 0 whatever was passed in, which makes GetFactory
// answer null.
CFactoryPluppEntry::CFactoryPluppEntry(CInGameIdler* controller, const CString& spriteType,
                                       const CEconomyBuilding* factory, int32_t province, CProvinceView& view)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Province(factory != nullptr ? province : 0), m_View(view),
      m_Suspended(factory != nullptr && factory->IsSuspended()),
      m_Building(factory != nullptr && !factory->IsSuspended() && factory->IsInProgress())
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CIcon* icon = window->GetIcon("factory_plupp"))
  {
    icon->SetSpriteType(spriteType);
    m_Bindings.Attach(icon, m_PressGlue);
  }
  window->SetScope(CProvinceView::SCOPE);
  ShowElement(window->GetIcon("factory_plupp_suspended"), m_Suspended);
  ShowElement(window->GetIcon("factory_plupp_constructed"), m_Building);
}

void CFactoryPluppEntry::Show()
{
  // Has to run first: it shows the whole row with both overlays, and the lines after it hide those
  // that do not apply.
  CStandardlistboxItem::Show();
  if (CFixedWindow* window = GetWindow())
  {
    ShowElement(window->GetIcon("factory_plupp_suspended"), m_Suspended);
    ShowElement(window->GetIcon("factory_plupp_constructed"), m_Building);
  }
}

// The press glue is a member of this object, so it is detached from the icon before it goes.
CFactoryPluppEntry::~CFactoryPluppEntry() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

const CEconomyBuilding* CFactoryPluppEntry::GetFactory() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr && m_Province != 0 ? state->GetProvince(m_Province) : nullptr;
  return province != nullptr ? province->GetProvinceEconomy().GetEconomyBuilding() : nullptr;
}

bool CFactoryPluppEntry::OwnsElement(const CGuiObject* element) const
{
  // Only the factory picture counts as the pip's element; the overlays do not.
  return element != nullptr && GetWindow() != nullptr && element == GetWindow()->GetIcon("factory_plupp");
}

void CFactoryPluppEntry::OnPressed() { m_View.OnRegionEconomy(); }

SToolTipText CFactoryPluppEntry::GetTooltip(const CGuiObject*) const
{
  SToolTipText tip;
  const CEconomyBuilding* factory = GetFactory();
  if (factory == nullptr)
  {
    tip.title = Localised(CString("ECO_NOFACTORY_TIP"));
    return tip;
  }
  const CEconomyBuildingTemplate& kind = *factory->GetTemplate();
  // Tested before construction, in the same order as in the constructor, so that text and overlay
  // agree for a factory that is both.
  if (factory->IsSuspended())
  {
    tip.title = Localised(CString("ECO_SUSPENDED_TIP"));
    return tip;
  }
  if (factory->IsInProgress())
  {
    LocalisedText text = GetText(TEXT_TAG, CString("ECO_UNDER_CONSTRUCTION_TIP_INSTANT"));
    text.SetArgument(CString("FACTORY"), kind.GetName());
    tip.title = text.ToString(GetDisplayGrammar());
    return tip;
  }
  // The template's key serves twice: by itself it finds the name, and with "_desc" added it finds
  // the description.
  tip.title = CString("\xA7Y") + Localised(kind.GetKey()) + "\xA7W\n" + Localised(kind.GetKey() + "_desc");
  tip.text = Localised(CString("FACTORYLEVEL")) + ": \xA7Y" + CString(factory->GetCurrent()) + "\xA7W\n" +
             Localised(CString("INPUTGOODS")) + ":\n";
  // Goods without a template still get a line, with the amount and an empty name.
  for (const auto& goods : kind.GetInputGoods().GetGoods())
    tip.text = tip.text + "  \xA7Y" + CString(goods->GetAmount()) + "\xA7W " +
               (goods->GetTemplate() != nullptr ? goods->GetTemplate()->GetName() : CString()) + "\n";
  tip.text = tip.text + Localised(CString("OUTPUTGOODS")) + ":\n";
  for (const auto& goods : kind.GetOutputGoods().GetGoods())
    tip.text = tip.text + "  \xA7G" + CString(goods->GetAmount()) + "\xA7W " +
               (goods->GetTemplate() != nullptr ? goods->GetTemplate()->GetName() : CString()) + "\n";
  return tip;
}
