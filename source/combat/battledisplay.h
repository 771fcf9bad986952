// What a battle shows on the map: its status window over the province and the floating texts of its events and
// losses. The in-game screen sets the display that draws them (a test a recording one); without an in-game
// controller or a display nothing is shown. None of it is game state.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <memory>

// One object a battle shows (a "combat_status" window, its "combat_status_close" button).
class CBattleDisplayObject
{
public:
  virtual ~CBattleDisplayObject() = default;
  // Hangs under the province's object on the map.
  virtual void PlaceAtProvince(int32_t provinceId) = 0;
  // A map position, the height above the map and the turn (radians).
  virtual void SetPlacement(float x, float y, float height, float rotation) = 0;
  virtual void SetFrame(int32_t frame) = 0;
  virtual void SetText(const CString& text) = 0;
  virtual void Show() = 0;
};

class CBattleDisplay
{
public:
  // The height above the map at which a battle's status window stands.
  static constexpr float STATUS_HEIGHT = 2.0f;

  // A display that goes is taken away first.
  virtual ~CBattleDisplay();
  // Null for an object type the display cannot make.
  virtual std::unique_ptr<CBattleDisplayObject> CreateObject(const CString& name) = 0;
  // A floating text object of the type over the province, shifted sideways by shift.
  virtual void CreateFloatingText(const CString& name, int32_t provinceId, const CString& text, float shift) = 0;

  // The display battles show themselves on while the game has an in-game controller; null for none.
  static CBattleDisplay* GetActive();
  // Not owned; null takes it away.
  static void Set(CBattleDisplay* display);
};
