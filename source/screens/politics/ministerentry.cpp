/*
 * Ties the buttons of a minister row to the politics screen, which does the actual work. A row in
 * replace mode asks the view to open the candidates for its position, while a row in select mode
 * hands its own fixed minister to the view for appointment. Nothing is posted from the row itself.
 */
#include "screens/politics/ministerentry.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "politics/minister.h"
#include "screens/encyclopedia/wikipediadialog.h"
#include "screens/politics/politicsview.h"

CPoliticsMinisterEntry::CPoliticsMinisterEntry(const CString& rowType, CPoliticsView& view, CInGameIdler* controller,
                                               const CGovernmentPosition* position, const CMinister* fixed,
                                               bool replaceMode)
    : CMinisterItem(rowType, controller, CCountryTag(), position, fixed, replaceMode), m_View(view)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // Both modes share one button name, so exactly one of the two observers is attached to it.
  if (replaceMode)
    m_Bindings.Attach(window, "replace_minister", m_Replace);
  else
    m_Bindings.Attach(window, "replace_minister", m_Select);
  if (CButton* info = window->GetButton("info_minister"))
  {
    m_Bindings.Attach(info, m_Info);
    info->EnableState();
  }
}

CPoliticsMinisterEntry::~CPoliticsMinisterEntry()
{
  m_Bindings.DetachAll(GetIdler() != nullptr ? GetIdler()->GetGui() : nullptr);
}

void CPoliticsMinisterEntry::OnInfo()
{
  const CMinister& minister = GetShownMinister();
  ShowEncyclopediaArticle(GetIdler(), minister.GetWikiPage(), minister.GetName());
}

void CPoliticsMinisterEntry::Choose()
{
  // Rows built without a fixed minister, as in the minister lists, have nobody to appoint and do
  // nothing here.
  if (GetGovernmentPosition() != nullptr && GetFixedMinister() != nullptr)
    m_View.ChangeMinister(*GetGovernmentPosition(), *GetFixedMinister());
}

void CPoliticsMinisterEntry::OnReplace()
{
  if (GetGovernmentPosition() != nullptr)
    m_View.OpenMinisterSelection(*GetGovernmentPosition(), GetMinister());
}
