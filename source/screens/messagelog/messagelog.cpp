/*
 * Shows kept messages as wrapped rows in a list box, filtered by category, and swaps the log
 * window with the button that opens it. A new message passes the filter, is broken into lines and
 * appended, one row per line. Update compares the check boxes with the filter and, on a
 * difference, fills the list anew from the kept messages. The filter holds 1 for a shown category
 * and 0 for a hidden one, while a checked box means hidden.
 */
#include "screens/messagelog/messagelog.h"

#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbutton.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "screens/chatlines.h"
#include "screens/elements.h"
#include "screens/messagelog/messagelogline.h"

namespace
{
// The index is the category number and also the place in m_Filter, so a changed order would tie
// boxes to the wrong categories.
constexpr const char* CATEGORY_BOXES[CMessageLog::CATEGORY_COUNT] = {
    "messagecat_combat", "messagecat_diplomacy", "messagecat_units",
    "messagecat_provinces", "messagecat_events", "messagecat_others"};

// A message without a type counts as the last category. A type's own number is returned unchecked,
// so callers test the range before they index m_Filter.
int32_t CategoryOf(const CMessage& message)
{
  const CMessageType* type = message.GetType();
  return type != nullptr ? type->GetCategory() : CMessageLog::CATEGORY_COUNT - 1;
}

// The log text broken into the lines that fit the line button's width less 10 pixels, in its font.
std::vector<CString> WrapLines(CInGameIdler* idler, const CMessage& message)
{
  // A throwaway row, built only to get the log text and the font and width of its line button; its
  // window is destroyed once the text is wrapped.
  CMessageListboxItem probe(idler, message);
  const CString text = const_cast<CMessage&>(probe.GetMessage()).GetLogText(false);
  std::vector<CString> lines;
  // A line not yet placed has no sprite size: the row's width stands in.
  auto* button = dynamic_cast<CTextButton*>(probe.GetLineButton());
  // The width sits in the low 16 bits of the packed size: 0x0014012C gives 0x012C, or 300.
  const uint32_t size = button != nullptr ? button->GetSpriteSize() & 0xFFFF : 0;
  const int32_t width = size > 0 ? static_cast<int32_t>(size) : probe.GetWindow() != nullptr ? probe.GetWindow()->GetSize().x : 0;
  if (button != nullptr && width > 0)
    lines = WrapTextLines(button->GetFont(), width, text);
  probe.DestroyWindow();
  // With no button, no width or nothing wrapped, the text is split at its own line breaks only.
  if (lines.empty())
    lines = text.Split('\n');
  return lines;
}
} // namespace

CMessageLog::CMessageLog(CInGameIdler* idler, CFixedWindow* menuBar, const std::vector<int32_t>& filter)
    : m_Idler(idler), m_MenuBar(menuBar), m_Filter(filter)
{
  // m_Filter is a copy, so the caller's vector keeps its size. Entries missing from a short filter
  // become 0, which hides their categories.
  if (m_Filter.size() < static_cast<size_t>(CATEGORY_COUNT))
    m_Filter.resize(CATEGORY_COUNT, 0);
  m_Window = m_MenuBar != nullptr ? m_MenuBar->GetWindow("messagelog_window") : nullptr;
  m_List = m_Window != nullptr ? dynamic_cast<CGuiListbox*>(m_Window->GetListbox("messagelog")) : nullptr;
  for (int32_t category = 0; category < CATEGORY_COUNT; ++category)
    if (auto* box = m_Window != nullptr ? dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(CATEGORY_BOXES[category]))
                                        : nullptr)
    {
      // The boxes start out matching the filter, so the first Update finds no difference and
      // doesn't rebuild the list.
      if (m_Filter[static_cast<size_t>(category)] == 0)
        box->SetSilently();
      else
        box->ClearSilently();
    }
}

// A message of a hidden category adds no rows, yet the menu bar still comes to the front.
void CMessageLog::OnMessageKept(const CMessage& message)
{
  if (m_MenuBar == nullptr)
    return;
  const int32_t category = CategoryOf(message);
  if (category >= 0 && category < CATEGORY_COUNT && m_Filter[static_cast<size_t>(category)] == 1)
    AddLines(message);
  m_MenuBar->BringToFront();
  ShowWindowOrButton();
  Trim();
}

// Does not look at the filter; callers do that first. Each row gets the whole message but displays
// one line of it, so a text of three lines takes three rows.
void CMessageLog::AddLines(const CMessage& message)
{
  if (m_List == nullptr)
    return;
  for (const CString& line : WrapLines(m_Idler, message))
  {
    auto row = std::make_unique<CMessageListboxItem>(m_Idler, message);
    row->SetLineText(line);
    m_List->AddItem(std::move(row), false);
  }
  m_List->ScrollToEnd();
}

void CMessageLog::Trim()
{
  if (m_List == nullptr || m_List->GetItemCount() <= LINE_LIMIT)
    return;
  if (CStandardlistboxItem* first = m_List->GetItem(0))
    m_List->RemoveItem(first, true);
}

void CMessageLog::Rebuild(const std::deque<std::unique_ptr<CMessage>>& kept)
{
  if (m_List == nullptr)
    return;
  m_List->DeleteAllItems();
  int32_t added = 0;
  for (const std::unique_ptr<CMessage>& message : kept)
  {
    const int32_t category = CategoryOf(*message);
    if (category < 0 || category >= CATEGORY_COUNT || m_Filter[static_cast<size_t>(category)] != 1)
      continue;
    AddLines(*message);
    if (++added > LINE_LIMIT)
      break;
  }
  m_List->ScrollToEnd();
}

// Also allows the next Toggle, which works once between two updates.
void CMessageLog::Update(const std::deque<std::unique_ptr<CMessage>>& kept)
{
  m_Toggled = false;
  bool changed = false;
  for (int32_t category = 0; category < CATEGORY_COUNT; ++category)
  {
    auto* box = m_Window != nullptr ? dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(CATEGORY_BOXES[category]))
                                    : nullptr;
    if (box == nullptr)
      continue;
    int32_t& entry = m_Filter[static_cast<size_t>(category)];
    // Acts only where box and entry disagree: checked with 1 turns to 0, unchecked with 0 turns to
    // 1. A missing box leaves its entry alone, and several changes cost one rebuild.
    if (box->IsChecked() && entry == 1)
    {
      entry = 0;
      changed = true;
    }
    else if (!box->IsChecked() && entry == 0)
    {
      entry = 1;
      changed = true;
    }
  }
  if (changed)
    Rebuild(kept);
}

void CMessageLog::Toggle()
{
  if (m_Toggled)
    return;
  // Goes by what the window really shows, not by the last m_Open.
  m_Open = !(m_Window != nullptr && m_Window->IsVisible());
  ShowElement(m_Window, m_Open);
  ShowElement(m_MenuBar != nullptr ? m_MenuBar->GetButton("OPENbutton") : nullptr, !m_Open);
  m_Toggled = true;
}

// Keeps the window as it is and makes the button its opposite, so exactly one is meant to show.
// Reads m_MenuBar unchecked, relying on the test in OnMessageKept.
void CMessageLog::ShowWindowOrButton()
{
  const bool shown = m_Window != nullptr && m_Window->IsVisible();
  ShowElement(m_Window, shown);
  ShowElement(m_MenuBar->GetButton("OPENbutton"), !shown);
}
