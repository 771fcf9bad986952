/*
 * Ties the display objects that battles hold to scene objects in one map layer. The caller owns
 * the handle, while the display keeps a plain pointer to it, and each side can go first: a dying
 * handle leaves the set, and a dying display orphans the handles that remain.
 */
#include "graphics/mapbattledisplay.h"

#include "gfx/textblock.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "scene/3dobject.h"

#include <cmath>

CMapBattleObject::CMapBattleObject(CMapBattleDisplay* display, C3dObject* object) : m_Display(display), m_Object(object)
{
}

CMapBattleObject::~CMapBattleObject()
{
  // Already orphaned: the scene object is gone and there is no set to leave.
  if (m_Display == nullptr)
    return;
  // Has to precede Orphan, which clears m_Display.
  m_Display->m_Objects.erase(this);
  Orphan();
}

void CMapBattleObject::Orphan()
{
  if (m_Display != nullptr && m_Object != nullptr)
    m_Display->m_Graphics->DeleteObject(m_Object, &m_Display->m_Map->GetLayer(CMapBattleDisplay::ICON_LAYER));
  m_Object = nullptr;
  m_Display = nullptr;
}

void CMapBattleObject::PlaceAtProvince(int32_t provinceId)
{
  // Kept for SetPlacement, which takes its origin from this province.
  m_ProvinceId = provinceId;
  if (m_Display != nullptr)
    m_Display->m_Map->PlaceObjectAtProvince(provinceId, m_Object, true);
}

void CMapBattleObject::SetPlacement(float x, float y, float height, float rotation)
{
  if (m_Display == nullptr)
    return;
  float originX = 0.0f;
  float originY = 0.0f;
  if (const CProvinceGraphics* entry = m_Display->m_Map->GetProvinceObject(m_ProvinceId))
  {
    const CPoint<int32_t> origin = entry->GetProvinceObject().GetMapPosition();
    originX = static_cast<float>(origin.x);
    originY = static_cast<float>(origin.y);
  }
  Matrix4 local;
  const float c = std::cos(rotation);
  const float s = std::sin(rotation);
  local.m[0][0] = c;
  local.m[0][2] = -s;
  local.m[2][0] = s;
  local.m[2][2] = c;
  // Map position to offset: x = 103 in a province at 100 gives 3. An unknown province leaves the
  // origin at zero.
  local.SetTranslation({x - originX, height, y - originY});
  m_Object->SetLocalMatrix(local);
}

void CMapBattleObject::SetFrame(int32_t frame)
{
  m_Frame = frame;
  if (m_Object != nullptr)
    m_Object->SetFrame(static_cast<uint16_t>(frame));
}

void CMapBattleObject::Show()
{
  if (m_Object != nullptr)
    m_Object->Show();
}

CMapBattleDisplay::CMapBattleDisplay(CTorGraphics* graphics, CTorGraphicalMap* map) : m_Graphics(graphics), m_Map(map) {}

CMapBattleDisplay::~CMapBattleDisplay()
{
  // Orphan does not touch the set, so the iteration stays valid.
  for (CMapBattleObject* object : m_Objects)
    object->Orphan();
  m_Objects.clear();
}

std::unique_ptr<CBattleDisplayObject> CMapBattleDisplay::CreateObject(const CString& name)
{
  if (m_Graphics == nullptr)
    return nullptr;
  C3dObject* object = m_Graphics->CreateProjection(name, &m_Map->GetLayer(ICON_LAYER), nullptr);
  if (object == nullptr)
    return nullptr;
  // Hidden until the battle calls Show.
  object->Hide();
  // The constructor is private, out of reach of make_unique.
  std::unique_ptr<CMapBattleObject> made(new CMapBattleObject(this, object));
  m_Objects.insert(made.get());
  return made;
}

void CMapBattleDisplay::CreateFloatingText(const CString&, int32_t provinceId, const CString& text, float)
{
  CProvinceGraphics* entry = m_Map->GetProvinceObject(provinceId);
  if (entry == nullptr)
    return;
  CTextBlock block;
  block.SetText(text);
  entry->CreateMapText(m_Map, nullptr, false, block);
}
