#include "gui/guiobject.h"

#include "gui/gui.h"
#include "gui/guitype.h"

CGuiObject::CGuiObject(CGuiType* type, CGui* gui) : m_Type(type), m_Gui(gui)
{
  if (type != nullptr)
    m_Scope = type->GetScope();
  ++s_LiveCount;
}

CGuiObject::~CGuiObject()
{
  if (m_Gui != nullptr && m_Gui->GetHoverObject() == this)
    m_Gui->SetHoverObject(nullptr);
  --s_LiveCount;
}

void CGuiObject::OnCollision(int hit)
{
  m_MouseOver = m_HoverMode != 0 || hit <= 0;
  if (m_HoverMode >= -1 && WantsHover() && m_Gui != nullptr)
    m_Gui->SetHoverObject(this);
}

CString CGuiObject::GetName() const
{
  if (!m_Name.IsEmpty())
    return m_Name;
  return m_Type != nullptr ? m_Type->GetName() : CString();
}
