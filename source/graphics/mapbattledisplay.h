// CMapBattleDisplay: battles shown on the game's map. A battle's objects are made by their object types' names
// in the map's icon layer and hung under the battle province's object; its floating texts go to the province's
// map texts. The graphical map owns it; objects still held by battles when it goes lose their scene objects.
#pragma once

#include "combat/battledisplay.h"

#include <cstdint>
#include <memory>
#include <set>

class C3dObject;
class CScene;
class CTorGraphicalMap;
class CTorGraphics;

class CMapBattleObject : public CBattleDisplayObject
{
public:
  ~CMapBattleObject() override;
  CMapBattleObject(const CMapBattleObject&) = delete;
  CMapBattleObject& operator=(const CMapBattleObject&) = delete;

  void PlaceAtProvince(int32_t provinceId) override;
  // Relative to the province's object once placed, turned about the vertical.
  void SetPlacement(float x, float y, float height, float rotation) override;
  void SetFrame(int32_t frame) override;
  // Kept: the battle objects' own drawing of it comes with their kinds.
  void SetText(const CString& text) override { m_Text = text; }
  void Show() override;

  // Null once the display is gone.
  C3dObject* GetObject() const { return m_Object; }
  int32_t GetProvinceId() const { return m_ProvinceId; }
  int32_t GetFrame() const { return m_Frame; }
  const CString& GetText() const { return m_Text; }

private:
  friend class CMapBattleDisplay;
  CMapBattleObject(class CMapBattleDisplay* display, C3dObject* object);
  // The scene object deleted; the battle's handle stays, doing nothing.
  void Orphan();

  class CMapBattleDisplay* m_Display;
  C3dObject* m_Object;
  int32_t m_ProvinceId = 0;
  int32_t m_Frame = 0;
  CString m_Text;
};

class CMapBattleDisplay : public CBattleDisplay
{
public:
  // The map's layer of the provinces' battle and bombing icons.
  static constexpr int32_t ICON_LAYER = 16;

  CMapBattleDisplay(CTorGraphics* graphics, CTorGraphicalMap* map);
  ~CMapBattleDisplay() override;
  CMapBattleDisplay(const CMapBattleDisplay&) = delete;
  CMapBattleDisplay& operator=(const CMapBattleDisplay&) = delete;

  // As the graphics object makes projections: null for a name no object type has.
  std::unique_ptr<CBattleDisplayObject> CreateObject(const CString& name) override;
  void CreateFloatingText(const CString& name, int32_t provinceId, const CString& text, float shift) override;

  size_t GetObjectCount() const { return m_Objects.size(); }

private:
  friend class CMapBattleObject;

  CTorGraphics* m_Graphics;
  CTorGraphicalMap* m_Map;
  std::set<CMapBattleObject*> m_Objects;
};
