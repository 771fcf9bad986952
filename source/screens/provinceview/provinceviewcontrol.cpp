// The in-game screen's province view: made with the HUD, following the map selection every frame.
#include "map/selectable.h"
#include "province/province.h"
#include "screens/ingamescreen.h"
#include "screens/provinceview/provinceview.h"
#include "state/currentgamestate.h"

namespace
{
// The selection's first province when it holds provinces alone, else null.
CProvince* ProvincesOnly(CSelection& selection)
{
  // An empty selection would pass the loop below without a single test, so it is turned away
  // first.
  if (selection.GetCount() == 0)
    return nullptr;
  for (CSelectable* object : selection.GetList())
    if (object == nullptr || object->GetSelectionKind() != SELECTION_PROVINCE)
      return nullptr;
  return dynamic_cast<CProvince*>(selection.GetFirst());
}
} // namespace

void CInGameScreen::ShowProvinceView(CProvince* province)
{
  if (m_ProvinceView == nullptr || province == nullptr)
    return;
  // Id and count together record what the view now shows; UpdateProvinceView compares both to tell
  // whether the selection has changed.
  m_ShownProvinceId = province->GetId();
  m_ShownProvinceCount = GetSelection().GetCount();
  m_ProvinceView->Refresh(province);
  m_ProvinceView->Show();
}

void CInGameScreen::ShowProvinceViewByIndex(int32_t index)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr)
    ShowProvinceView(state->GetProvince(index));
}

void CInGameScreen::HideProvinceView()
{
  if (m_ProvinceView != nullptr)
    m_ProvinceView->Hide();
  m_ShownProvinceId = 0;
  m_ShownProvinceCount = 0;
}

void CInGameScreen::ShowSelectedProvinceView()
{
  if (CProvince* province = ProvincesOnly(GetSelection()))
    ShowProvinceView(province);
  else
    HideProvinceView();
}

void CInGameScreen::UpdateProvinceView()
{
  if (m_ProvinceView == nullptr)
    return;
  CProvince* province = ProvincesOnly(GetSelection());
  if (province == nullptr)
  {
    // The visibility test lets the hiding, which also clears the remembered id and count, run once
    // and not on every later call.
    if (m_ProvinceView->IsVisible())
      HideProvinceView();
    return;
  }
  // A full refresh is needed for a hidden view, another first province or another count. If the
  // selection grows from one province to three with the same first one, the id matches but 3
  // differs from 1, so ShowProvinceView runs.
  if (!m_ProvinceView->IsVisible() || province->GetId() != m_ShownProvinceId ||
      GetSelection().GetCount() != m_ShownProvinceCount)
    ShowProvinceView(province);
  else
    m_ProvinceView->Update();
}
