/*
 * Builds one icon for each shield name of the window type and keeps name and icon as pairs for
 * look-up in any letter case. The base window holds the same icons as its elements, so the pairs
 * only point at them. The background's observer is added in the constructor and taken off in the
 * destructor.
 */
#include "gui/tordialoggui.h"

#include "core/log.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/tooltipspritebutton.h"
#include "gui/torgui.h"

#include <algorithm>

namespace
{
CString Folded(const CString& name)
{
  // Only A to Z are folded, so "Shield_GER" becomes "shield_ger"; other bytes stay as they are,
  // whatever the locale.
  std::string text = name.GetStdString();
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return CString(text);
}
} // namespace

CTorDialogGui::CTorDialogGui(CTorDialogGuiType* type, CGraphics* graphics, CGui* gui, CScene* scene,
                             C2dObject* parentNode, int32_t parentWidth, int32_t parentHeight)
    : CFixedWindow(type, graphics, gui, scene, parentNode, parentWidth, parentHeight),
      m_BackgroundObserver(this, &CTorDialogGui::OnBackground)
{
  for (const CString& name : type->GetShieldNames())
    m_ShieldNames.insert(m_ShieldNames.begin(), name);
  for (const CString& name : m_ShieldNames)
  {
    CIcon* icon = type->CreateShieldIcon(name, this, GetRootObject());
    // A name without an icon stays in m_ShieldNames but gets no entry in m_Shields, so the two
    // lists can differ in length.
    if (icon == nullptr)
      continue;
    icon->Show();
    // An element of the window: shown, hidden, contained and killed with it.
    AddObject(name, icon);
    m_Shields.emplace_back(Folded(name), icon);
  }
  if (CTooltipSpriteButton* background = GetBackground())
    background->AddObserver(&m_BackgroundObserver);
  // The shields take their places from the window's.
  SetPosition(GetPosition());
}

CTorDialogGui::~CTorDialogGui()
{
  // The background goes with the manager that owns it; it is still there while the window is.
  if (CTooltipSpriteButton* background = GetBackground(); background != nullptr && GetGui() != nullptr &&
                                                          GetGui()->IsKnownObject(background))
    background->RemoveObserver(&m_BackgroundObserver);
  m_Shields.clear();
  m_ShieldNames.clear();
}

CIcon* CTorDialogGui::GetShieldIcon(const CString& name) const
{
  const CString folded = Folded(name);
  // Of two names that differ only in case the first entry wins, which is the later one in the
  // type's order.
  for (const auto& [shieldName, icon] : m_Shields)
    if (shieldName == folded)
      return icon;
  return nullptr;
}

CIcon* CTorDialogGui::GetIcon(const CString& name) const
{
  if (CIcon* shield = GetShieldIcon(name))
    return shield;
  return CFixedWindow::GetIcon(name);
}
