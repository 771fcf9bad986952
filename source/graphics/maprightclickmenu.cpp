#include "graphics/maprightclickmenu.h"

#include "app/reloadregistry.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "text/localisedtext.h"

CRightClickItem::CRightClickItem(CGui* gui, const CString& text)
    : CStandardlistboxItem(gui, 0, ENTRY_TEMPLATE), m_Observer(this, &CRightClickItem::OnClick)
{
  if (CButton* button = GetButton())
  {
    button->SetText(text);
    button->AddObserver(&m_Observer);
  }
}

CRightClickItem::~CRightClickItem()
{
  if (CButton* button = GetButton())
    button->RemoveObserver(&m_Observer);
}

CButton* CRightClickItem::GetButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("button") : nullptr; }

void CRightClickItem::UpdateButton()
{
  CButton* button = GetButton();
  if (button == nullptr)
    return;
  if (IsEnabled())
    button->Enable();
  else
    button->Disable();
}

void CRightClickItem::OnClick()
{
  if (IsEnabled())
    Execute();
}

CRightClickCloseItem::CRightClickCloseItem(CGui* gui)
    : CRightClickItem(gui, GetText(TEXT_TAG, "CLOSE").ToString(GetDisplayGrammar()))
{
}

CRightClickReloadItem::CRightClickReloadItem(CGui* gui, const CString& file)
    : CRightClickItem(gui, CString("Reload: ") + file), m_File(file)
{
}

void CRightClickReloadItem::Execute()
{
  SetChosen();
  ReloadChangedFile(CString(m_File));
}

void UpdateRightClickMenu(CFixedWindow* menu)
{
  CGuiListbox* options = menu != nullptr ? menu->GetListbox("options") : nullptr;
  if (options == nullptr)
    return;
  bool chosen = false;
  for (int32_t index = 0; index < options->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CRightClickItem*>(options->GetItem(index)))
    {
      item->OnRefresh();
      chosen = chosen || item->IsChosen();
    }
  if (chosen)
    menu->Hide();
}
