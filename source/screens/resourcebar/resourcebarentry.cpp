/*
 * Builds one goods row and passes its button's click to the bar through an observer that the row
 * owns. The destructor therefore removes that observer, provided the GUI still knows the button.
 */
#include "screens/resourcebar/resourcebarentry.h"

#include "economy/economygoods.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "screens/ingamescreen.h"
#include "screens/resourcebar/resourcebar.h"

CResourceBarEntry::CResourceBarEntry(CInGameScreen& screen, CResourceBar& bar, const CEconomyGoodsTemplate& goods)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Bar(bar), m_Goods(goods),
      m_Clicked(this, &CResourceBarEntry::Select)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  window->SetScope(CResourceBar::SCOPE);
  m_Button = window->GetButton("resource_button");
  if (m_Button == nullptr)
    return;
  // Frames are one ahead of the goods indices: the good with index 3 shows frame 4.
  m_Button->SetFrame(goods.GetIndex() + 1);
  m_Button->SetScale(0.8f);
  m_Button->AddObserver(&m_Clicked);
  m_Button->SetChildValue(true);
}

// The bar deletes its rows while the screen stands.
CResourceBarEntry::~CResourceBarEntry()
{
  // The button is null when the constructor found no window or no button, and then nothing was
  // attached.
  if (m_Button != nullptr && m_Screen.GetGui() != nullptr && m_Screen.GetGui()->IsKnownObject(m_Button))
    m_Button->RemoveObserver(&m_Clicked);
}

void CResourceBarEntry::Select() { m_Bar.SelectGood(m_Goods); }
