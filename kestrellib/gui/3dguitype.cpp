/*
 * Reads the size, position and anchor word of a screen area and turns them into an element placed
 * for the screen size at the moment of creation.
 */
#include "gui/3dguitype.h"

#include "gui/3dguielement.h"
#include "gui/controlsprite.h"
#include "gui/gui_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void C3dGuiType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_SIZE, &K::size},
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_ORIENTATION, &K::orientation},
  };
  key = GetGuiKeyword(reader, key);
  if (!ReadKeyField(reader, key, m_Keys, FIELDS))
    CGuiType::ReadMember(reader, key);
}

CPoint<int32_t> C3dGuiType::GetPlacement(const CPoint<int32_t>& screen) const
{
  // Exact words: "CENTER", which the other types take, leaves the element at (0, 0).
  CPoint<int32_t> place;
  // With position (10, 20) on a 1024 by 768 screen this gives x = 10 + 512 = 522 and y = 20 + 384
  // - 768 = -364.
  if (m_Keys.orientation == "LOWER_LEFT")
    place = CPoint<int32_t>(m_Keys.position.x + screen.x / 2, m_Keys.position.y + screen.y / 2 - screen.y);
  // The position's y is not used: (10, 20) on a screen 768 high gives (10, 1536).
  if (m_Keys.orientation == "CENTRE")
    place = CPoint<int32_t>(m_Keys.position.x, 2 * screen.y);
  return place;
}

C3dGuiElement* C3dGuiType::Create3dGuiElementFromType(CGui* gui, C2dObject* parent)
{
  const CPoint<int32_t> place = GetPlacement(ControlScreenSize(GetGraphics()));
  return new C3dGuiElement(this, gui, GetGraphics(), parent, m_Keys.size.x, m_Keys.size.y, place.x, place.y);
}
