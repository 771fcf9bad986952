/*
 * Finds a province by number or by name and centres the map on it. Typing rebuilds the list
 * through OnTextChanged, while a click on a row only notes the province in m_Pending and the next
 * Update carries out the jump. JumpToProvince then empties the edit box, hides the window and
 * clears the rows. A negative m_Pending or m_Chosen means that none is set, and m_Editing marks
 * changes this class makes to the text itself, so that they start no new search.
 */
#include "screens/gotobox/gotobox.h"

#include "core/log.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <memory>

namespace
{
class CGotoProvinceItem : public CStandardlistboxItem
{
public:
  CGotoProvinceItem(CGui* gui, int32_t province, const CString& name)
      : CStandardlistboxItem(gui, 0, CGotoBox::ENTRY), m_Province(province)
  {
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the F would become part of the escape.
    if (CCheckBox* box = GetBox())
      box->SetText(CString("\xA7" "F") + name);
  }
  int32_t GetProvince() const { return m_Province; }
  CCheckBox* GetBox() const
  {
    return GetWindow() != nullptr ? dynamic_cast<CCheckBox*>(GetWindow()->GetCheckBox("game")) : nullptr;
  }

private:
  int32_t m_Province;
};

int32_t ProvinceCount()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvinceCount() : 0;
}

// The name the list shows and the search compares, lower-cased by our own table; empty for a placeholder name.
CString SearchName(int32_t index, bool lower)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(index) : nullptr;
  if (province == nullptr)
    return CString();
  CString name = province->GetName();
  // A name longer than these four letters that begins with them, such as PROV123, counts as a
  // placeholder, while PROV alone is kept. The test looks for capitals, so it comes before the
  // lower-casing.
  if (name.GetLength() > 4 && name.Mid(0, 4) == "PROV")
    return CString();
  if (lower)
    name.ToLower();
  return name;
}

bool BeginsWith(const CString& text, const CString& start)
{
  return text.GetLength() >= start.GetLength() && text.Mid(0, start.GetLength()) == start;
}
} // namespace

CGotoBox::CGotoBox(CInGameIdler& controller, CGui* gui) : m_Controller(controller), m_Gui(gui)
{
  m_Window = gui != nullptr && gui->GetType(WINDOW) != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window == nullptr)
  {
    if (gui != nullptr)
      KLOG(LOG_KESTREL_ERROR) << "No window type '" << WINDOW << "'" << std::endl;
    return;
  }
  m_Window->Hide();
  if (CButton* button = m_Window->GetButton("goto"))
  {
    button->AddObserver(&m_GotoObserver);
    // Stays off until OnTextChanged finds a valid province number or a complete name.
    button->Disable();
  }
  if (CButton* button = m_Window->GetButton("cancel"))
    button->AddObserver(&m_CancelObserver);
  if (CEditBox* edit = m_Window->GetEditBox("goto_edit"))
    edit->GetBuffer().AddObserver(&m_EditObserver);
}

CGotoBox::~CGotoBox()
{
  // When the GUI is gone or no longer knows the window, the stored pointer may be stale, so
  // nothing is called through it.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return;
  ClearEntries();
  if (CButton* button = m_Window->GetButton("goto"))
    button->RemoveObserver(&m_GotoObserver);
  if (CButton* button = m_Window->GetButton("cancel"))
    button->RemoveObserver(&m_CancelObserver);
  if (CEditBox* edit = m_Window->GetEditBox("goto_edit"))
    edit->GetBuffer().RemoveObserver(&m_EditObserver);
  m_Window->Hide();
  m_Window->Destroy();
}

void CGotoBox::Show()
{
  if (m_Window == nullptr)
    return;
  m_Window->BringToFront();
  m_Window->Show();
  if (CEditBox* edit = m_Window->GetEditBox("goto_edit"))
    edit->RequestFocus();
}

void CGotoBox::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

bool CGotoBox::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CGotoBox::ClearEntries()
{
  if (CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("provinces") : nullptr)
    list->DeleteAllItems();
}

void CGotoBox::AddEntry(int32_t province)
{
  CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("provinces") : nullptr;
  if (list == nullptr)
    return;
  auto item = std::make_unique<CGotoProvinceItem>(m_Gui, province, SearchName(province, false));
  if (CCheckBox* box = item->GetBox())
    box->AddObserver(&m_EntryObserver);
  list->AddItem(std::move(item), true);
}

void CGotoBox::OnTextChanged()
{
  CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("goto_edit") : nullptr;
  CButton* go = m_Window != nullptr ? m_Window->GetButton("goto") : nullptr;
  if (edit == nullptr || m_Editing)
    return;
  ClearEntries();
  if (go != nullptr)
    go->Disable();
  CString text = edit->GetText();
  text.ToLower();
  if (text.GetLength() <= 1)
    return;
  const int32_t count = ProvinceCount();
  const int32_t number = text.ToInt();
  // Index 0 is left out, as it is in the name loops. With a count of 3000 the numbers 1 to 2999
  // are accepted.
  if (number > 0 && number < count)
  {
    AddEntry(number);
    if (go != nullptr)
      go->Enable();
  }
  if (m_Chosen >= 0)
  {
    AddEntry(m_Chosen);
    return;
  }
  for (int32_t index = 1; index < count; ++index)
  {
    const CString name = SearchName(index, true);
    if (name.IsEmpty() || !BeginsWith(name, text))
      continue;
    AddEntry(index);
    // A beginning is enough for the list, but the button needs the whole name: for a province
    // called Paris, "par" adds the row and "paris" also enables the button.
    if (name == text && go != nullptr)
      go->Enable();
  }
}

void CGotoBox::OnEntryClicked(CCheckBox* box)
{
  CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("provinces") : nullptr;
  if (list == nullptr)
    return;
  for (int32_t row = 0; row < list->GetItemCount(); ++row)
  {
    auto* item = dynamic_cast<CGotoProvinceItem*>(list->GetItem(row));
    CCheckBox* entryBox = item != nullptr ? item->GetBox() : nullptr;
    if (entryBox == nullptr)
      continue;
    if (entryBox == box)
    {
      // Only noted here, because the jump ends by deleting all rows, and the clicked box is still
      // in the middle of reporting its click.
      m_Pending = item->GetProvince();
      return;
    }
    entryBox->ClearSilently();
  }
}

void CGotoBox::Update()
{
  if (m_Pending < 0)
    return;
  m_Chosen = m_Pending;
  m_Pending = -1;
  if (CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("goto_edit") : nullptr)
  {
    // A change of the text reaches OnTextChanged through the buffer's observer; with the flag up
    // that method returns at once and leaves the list alone.
    m_Editing = true;
    edit->Clear(SearchName(m_Chosen, false));
    m_Editing = false;
  }
  JumpToProvince(true);
  // Reset only after the jump, which reads it to go straight to the index; left set, it would
  // override whatever is typed next.
  m_Chosen = -1;
}

void CGotoBox::JumpToProvince(bool exact)
{
  CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("goto_edit") : nullptr;
  if (m_Chosen >= 0)
    m_Controller.CenterOnProvinceIndex(m_Chosen);
  else if (edit != nullptr)
  {
    CString text = edit->GetText();
    text.ToLower();
    const int32_t count = ProvinceCount();
    const int32_t number = text.ToInt();
    // Any number other than 0 rules out the name search. One that is negative or too large moves
    // nothing, but the box is still emptied and closed below.
    if (number != 0)
    {
      if (number > 0 && number < count)
        m_Controller.CenterOnProvinceIndex(number);
    }
    else if (!text.IsEmpty())
      for (int32_t index = 1; index < count; ++index)
      {
        const CString name = SearchName(index, true);
        // With exact set the whole name must match, otherwise its beginning is enough. The search
        // stops at the first hit, so among several matches the lowest index wins.
        if (!name.IsEmpty() && (exact ? name == text : BeginsWith(name, text)))
        {
          m_Controller.CenterOnProvinceIndex(index);
          break;
        }
      }
  }
  if (edit != nullptr)
  {
    m_Editing = true;
    edit->Clear(CString());
    m_Editing = false;
  }
  Hide();
  ClearEntries();
}
