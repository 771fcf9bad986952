/*
 * Reads two kinds of GUI type from script: a layout, which collects named positions for
 * FindPosition to look up, and an overlapping elements box, which also builds its box from the
 * keys read. Both readers pass the key through GetGuiKeyword first and leave what they do not know
 * to CGuiType.
 */
#include "gui/layouttype.h"

#include "gui/gui_local.h"
#include "gui/overlappingelementsbox.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <strings.h>

void CLayoutType::ReadMember(ScriptReader& reader, int32_t key)
{
  key = GetGuiKeyword(reader, key);
  if (key != KEYWORD_POSITIONTYPE)
  {
    CGuiType::ReadMember(reader, key);
    return;
  }
  auto* position = new CPositionType;
  position->SetOrigin(reader, GetGraphics(), GetGui());
  reader.ReadObject(*position);
  m_Positions.Add(position);
}

const CPositionType* FindPosition(const CLayoutType* layout, const CString& name)
{
  if (layout == nullptr)
    return nullptr;
  // A dynamic_cast of null gives null, so a name that is not found needs no check of its own.
  return dynamic_cast<const CPositionType*>(layout->GetPositions().Find(name));
}

void COverlappingElementsBoxType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_SIZE, &K::size},
      {KEYWORD_SPACING, &K::spacing},
      {KEYWORD_FIRST_ON_TOP, &K::firstOnTop},
      {KEYWORD_PARENT, &K::parent},
  };
  key = GetGuiKeyword(reader, key);
  // Plain fields are done by the table; only keys needing their own parsing reach the switch.
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  switch (key)
  {
  case KEYWORD_FORMAT:
  {
    // Compared without case; another word leaves the format as it was, which is left by default.
    const char* value = reader.GetValueToken().GetText();
    if (strcasecmp(value, "centre") == 0 || strcasecmp(value, "center") == 0)
      m_Keys.format = OVERLAPPING_CENTRE;
    else if (strcasecmp(value, "right") == 0)
      m_Keys.format = OVERLAPPING_RIGHT;
    else if (strcasecmp(value, "left") == 0)
      m_Keys.format = OVERLAPPING_LEFT;
    break;
  }
  case KEYWORD_ORIENTATION:
    ReadOrientationNumber(reader, m_Keys.orientation);
    break;
  default:
    CGuiType::ReadMember(reader, key);
    break;
  }
}

COverlappingElementsBox* COverlappingElementsBoxType::CreateOverlappingElementsBoxFromType(CGraphics* graphics,
                                                                                           C2dObject* parent)
{
  // Format, spacing and firstOnTop are not passed singly; the box can reach them through the type
  // pointer.
  auto* box = new COverlappingElementsBox(this, GetGui(), graphics, m_Keys.position, m_Keys.size, m_Keys.orientation);
  if (parent != nullptr)
    box->SetParentObject(parent);
  return box;
}
