/*
 * Reads the script blocks of radio button groups and drop-down menus, fills unset keys from their
 * parent types and creates the group and its buttons. ReadMember has to run for all types before
 * Resolve, which walks the parent chain through the table. Groups should be created only after
 * Resolve, since they take the priority it may have filled in.
 */
#include "gui/radiobuttongrouptype.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/gui_local.h"
#include "gui/radiobuttongroup.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void CRadioButtonGroupType::ReadMember(ScriptReader& reader, int32_t key)
{
  // The key is translated first, and the base class gets the translated key in the default case as
  // well.
  key = GetGuiKeyword(reader, key);
  switch (key)
  {
  case KEYWORD_RADIOBUTTON:
  {
    CString name;
    // Names keep their script order; an unreadable or empty one is dropped.
    if (reader.ReadString(name) && !name.IsEmpty())
      m_Keys.buttons.push_back(name);
    break;
  }
  case KEYWORD_GUIBUTTONTYPE:
  {
    auto* button = new CGuiButtonType;
    // The origin is set before the block is read, so the button type already has its graphics
    // object and GUI while its members are parsed.
    button->SetOrigin(reader, GetGraphics(), GetGui());
    reader.ReadObject(*button);
    m_ChildTypes.Add(button);
    break;
  }
  case KEYWORD_PRIORITY:
    reader.ReadUShort(m_Keys.priority);
    break;
  case KEYWORD_PARENT:
    reader.ReadString(m_Keys.parent);
    break;
  default:
    CGuiType::ReadMember(reader, key);
    break;
  }
}

CPersistent* CRadioButtonGroupType::CreateElement(ScriptReader& reader, int32_t key)
{
  if (GetGuiKeyword(reader, key) == KEYWORD_GUIBUTTONTYPE)
  {
    auto* button = new CGuiButtonType;
    button->SetOrigin(reader, GetGraphics(), GetGui());
    return button;
  }
  // The nested block's tokens must be consumed even though nothing is made of them, or the reader
  // would go on inside the block.
  reader.SkipBlockTokens();
  return nullptr;
}

void CRadioButtonGroupType::Resolve(const CGuiTypeTable& table)
{
  // Child types resolve against this group's own table, so their parents are looked up among their
  // siblings.
  m_ChildTypes.ForEach([this](CGuiType* child) { child->Resolve(m_ChildTypes); });
  CParentChain<CRadioButtonGroupType> chain(*this, table);
  // A priority of 0 counts as unset, and the nearest parent with another value wins: 0, parent 0,
  // grandparent 5 gives 5. With a priority of its own the type never steps along the chain.
  for (const CRadioButtonGroupType* parent = m_Keys.priority != 0 ? nullptr : chain.Next();
       parent != nullptr && m_Keys.priority == 0; parent = chain.Next())
    m_Keys.priority = parent->m_Keys.priority;
}

CRadioButtonGroup* CRadioButtonGroupType::CreateRadioButtonGroupFromType(TWindow* window, CGui* gui)
{
  return new CRadioButtonGroup(this, GetGraphics(), gui, window, m_Keys.priority, m_Keys.buttons);
}

CCheckBox* CRadioButtonGroupType::CreateRadioButton(const CString& name, const CGuiTypeTable& table, CGui* gui)
{
  auto* button = dynamic_cast<CGuiButtonType*>(m_ChildTypes.Find(name));
  if (button == nullptr && !m_Keys.parent.IsEmpty())
  {
    // Only the direct parent is asked, and it looks in its own table alone; a button type of a
    // grandparent is not found.
    if (const auto* parent = dynamic_cast<const CRadioButtonGroupType*>(table.Find(m_Keys.parent)))
      button = dynamic_cast<CGuiButtonType*>(parent->FindChildType(name));
  }
  if (button == nullptr)
    return nullptr;
  CCheckBox* box = button->CreateCheckBoxFromType(GetGraphics(), gui, nullptr, 0, 0);
  if (gui != nullptr)
    gui->AddObject(box);
  return box;
}

void CDropDownMenuType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_POSITION, &K::position},     {KEYWORD_SIZE, &K::size},       {KEYWORD_BACKGROUND, &K::background},
      {KEYWORD_DROPDOWN, &K::dropDown},     {KEYWORD_HEADING, &K::heading}, {KEYWORD_PRIORITY, &K::priority},
      {KEYWORD_ORIENTATION, &K::orientation}, {KEYWORD_PARENT, &K::parent},
  };
  key = GetGuiKeyword(reader, key);
  // The table ties each keyword to a member of the keys; a keyword outside it goes to the base
  // class.
  if (!ReadKeyField(reader, key, m_Keys, FIELDS))
    CGuiType::ReadMember(reader, key);
}

CPersistent* CDropDownMenuType::CreateElement(ScriptReader& reader, int32_t)
{
  reader.SkipBlockTokens();
  return nullptr;
}

void CDropDownMenuType::Resolve(const CGuiTypeTable& table)
{
  m_ChildTypes.ForEach([this](CGuiType* child) { child->Resolve(m_ChildTypes); });
  SKeys& k = m_Keys;
  // Only these three keys are inherited. Heading, drop-down, priority and orientation stay as this
  // type read them.
  const auto allSet = [&k] { return IsPointSet(k.size) && IsPointSet(k.position) && !k.background.IsEmpty(); };
  CParentChain<CDropDownMenuType> chain(*this, table);
  for (const CDropDownMenuType* parent = allSet() ? nullptr : chain.Next(); parent != nullptr; parent = chain.Next())
  {
    const SKeys& p = parent->m_Keys;
    // Each key is filled separately from the nearest parent that has it: the size may come from
    // the parent and the background from the grandparent. Keys already set are never overwritten.
    if (!IsPointSet(k.size))
      k.size = p.size;
    if (!IsPointSet(k.position))
      k.position = p.position;
    if (k.background.IsEmpty())
      k.background = p.background;
    if (allSet())
      break;
  }
  // GetOrientation returns the upper-left default until this line has run.
  m_Orientation = GetOrientationNumber(k.orientation);
}
