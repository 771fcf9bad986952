// CWenAvatar: a unit's figure on the map with its two counters (the far counter and the close counter), shown,
// hidden, turned, animated and picked together. The unit's decisions about what they show are elsewhere
// (graphics/unitavatar.h); this object only carries them out.
#pragma once

#include "core/string.h"
#include "scene/smallavatar.h"

#include <cstdint>

class CCounterObject;
class CGraphics;
class CScene;
class CTorGraphicalMap;

class CWenAvatar : public CSmallAvatarBase
{
public:
  static constexpr const char* GENERIC_COUNTER = "unit_counter";
  static constexpr const char* GENERIC_CLOSE_COUNTER = "unit_counter_close";
  // Labels of this many characters or more are cut to one less.
  static constexpr int32_t LABEL_CUT = 9;

  // Without an object type of the model's name the avatar stays empty. Else the model (from modelLayer) and the
  // counter (from counterLayer, of the culture's "_counter" type or the generic one) become its children, as
  // does the close counter (culture's "_counter_close" or the generic one, in no layer); all hidden, turned to 0.
  // The figure turns by turnOffset half-turns less than the counters.
  CWenAvatar(const CString& modelType, const CString& culture, CGraphics* graphics, CScene* modelLayer,
             CScene* counterLayer, float turnOffset);
  // The model and the counter go through the graphics object, the close counter directly.
  ~CWenAvatar() override;
  CWenAvatar(const CWenAvatar&) = delete;
  CWenAvatar& operator=(const CWenAvatar&) = delete;

  void Show() override;
  void Hide() override;
  // By the counter when picking by counter; with "alwaysCounters" by the close counter while it stands in one of
  // its province's stacks; else the model's ray test up to 1000. -1 for no hit.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // Forgets the province.
  bool Detach() override;
  // Turns both counters' direction arrows and the model about the vertical axis, each keeping its place.
  void RotateY(float angle);
  // The counters' arrows by the angle, the model by the turn offset's half-turns less.
  void SetFacing(float angle);
  // True without a model.
  bool PlayAnimation(const CString& name, bool flag) override;

  C3dObject* GetStateObject() override { return m_Model; }
  void SetStateOption(int32_t) override {}
  void AttachEffect(const CString&, C3dVisibleObject*, const CString&, int32_t) override {}
  C3dObject* FindAttachment(const CString&, const CString&) override { return nullptr; }
  // The figure's parts and the owner's name are not shown.
  void AttachWeapon(const CString&) {}
  void AttachHelmet(const CString&) {}
  void AttachPart(const CString&, const CString&) {}

  C3dObject* GetModel() const { return m_Model; }
  CCounterObject* GetCounter() const { return m_Counter; }
  CCounterObject* GetFarCounter() const { return m_Counter; }
  CCounterObject* GetCloseCounter() const { return m_CloseCounter; }
  void SetPickByCounter(bool byCounter) { m_PickByCounter = byCounter; }
  bool IsPickByCounter() const { return m_PickByCounter; }

  // Placed raised at the province, which it remembers; the map is kept for the pick by close counter.
  void PlaceAtProvince(CTorGraphicalMap* map, int32_t provinceId);
  int32_t GetProvinceId() const { return m_ProvinceId; }

  // Both counters' state (0, 1 or 2 by the battle plans).
  void SetCounterState(int16_t state);
  // Both counters' direction arrows, touched only when the value changes.
  void ShowDirectionArrows(bool shown);
  bool AreDirectionArrowsShown() const { return m_DirectionArrowsShown; }
  // 0 for a move, 1 for a support attack.
  void SetDirectionArrowFrame(uint16_t frame);
  // "a - b" on both counters, "?" for a negative number.
  void SetCombatValues(int32_t attack, int32_t defence);
  void SetCounterNumbers(int32_t attack, int32_t defence) { SetCombatValues(attack, defence); }
  // The close counter's name, cut to its first 8 characters from 9 on.
  void SetCounterName(const CString& name);
  void SetCounterLabel(const CString& name) { SetCounterName(name); }
  // 0 none, 1 selected, 3 a superior selected: onto both counters.
  void SetSelectionLook(int32_t look);
  void SetHighlight(bool highlighted);
  void SetCounterArrow(bool shown);
  void SetAlwaysCounters(bool always) { m_AlwaysCounters = always; }
  bool IsAlwaysCounters() const { return m_AlwaysCounters; }

private:
  CGraphics* m_Graphics;
  CScene* m_ModelLayer;
  CScene* m_CounterLayer;
  C3dObject* m_Model = nullptr;
  CCounterObject* m_Counter = nullptr;
  CCounterObject* m_CloseCounter = nullptr;
  CTorGraphicalMap* m_Map = nullptr;
  int32_t m_ProvinceId = 0;
  float m_TurnOffset = 0.0f;
  bool m_DirectionArrowsShown = false;
  bool m_PickByCounter = false;
  bool m_AlwaysCounters = false;
};
