// Unit counters on the map: CCounterType ("CounterType" blocks: the look shared by the counters of one kind of
// unit), CCounterObject (one unit's counter with its shield, arrow and texts) and CCounterStack (the counters of
// one kind in one province, fanned out). Counters queue themselves while the view is drawn; DrawQueuedCounters
// draws the queue at the end of the view, each counter a small depth step in front of the one before.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/color.h"
#include "gfx/primitivescontainer.h"
#include "gfx/vectormath.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CCamera;
class CCounterObject;
class CFont;
class CGraphics;
class CShield3dObject;
class CTorGraphics;
struct IDirect3DVertexDeclaration9;

class CCounterType : public C3dObjectType
{
public:
  explicit CCounterType(CTorGraphics* graphics);
  ~CCounterType() override;

  // The keys of the block; every other goes to the common object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Load(CGraphics* graphics) override { CreateDeviceResources(); }
  void Unload(CGraphics* graphics) override { InvalidateDeviceObjects(); }
  void OnLostDevice() override { InvalidateDeviceObjects(); }
  void OnResetDevice() override { CreateDeviceResources(); }
  // A new counter of this type; the caller owns it.
  C3dObject* CreateInstance() override;

  // Textures, effect, quad, vertex declaration and font.
  void CreateDeviceResources();
  // The textures given back, the declaration and quad released; the effect stays.
  void InvalidateDeviceObjects();

  // The declaration, "ViewProjectionMatrix" of the camera of the view being drawn, the effect and its pass 0.
  void BeginDraw(CGraphics* graphics);
  // One counter with the parameters given; a counter texture of -1 draws the counter without its picture.
  void Draw(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4& world, int32_t frame, int32_t counterTexture,
            const CColor& countryColour, int32_t selection, float scale);
  void EndDraw(CGraphics* graphics);
  // Whether the screen point hits the counter's quad, billboarded at world's position and scaled by scale, on a
  // texel of the mask whose red is not 0; without a mask the quad alone decides. The texel hit is written back.
  bool HitTest(float x, float y, const Matrix4& world, float scale, const CCamera& camera, CPoint<int32_t> screen,
               CPoint<uint16_t>* texel = nullptr) const;

  float GetScale() const { return m_Scale; }
  int32_t GetFrameCount() const { return m_FrameCount; }
  float GetFrameWidth() const { return m_FrameWidth; }
  float GetLevelScale() const { return m_LevelScale; }
  float GetTextSize() const { return m_TextSize; }
  bool HasShield() const { return m_HasShield; }
  float GetShieldWidth() const { return m_ShieldWidth; }
  float GetShieldHeight() const { return m_ShieldHeight; }
  const Vector3& GetOffset() const { return m_Offset; }
  const Vector3& GetOffset2() const { return m_Offset2; }
  const Vector3& GetOffset3() const { return m_Offset3; }
  const CColor& GetColour1() const { return m_Colour1; }
  const CColor& GetColour2() const { return m_Colour2; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  const CString& GetEffectName() const { return m_EffectName; }
  int32_t GetEffectIndex() const { return m_EffectIndex; }
  int32_t GetBackgroundTexture() const { return m_Textures[0]; }
  int32_t GetMaskTexture() const { return m_Textures[1]; }
  int32_t GetSizeTexture() const { return m_Textures[2]; }
  int32_t GetFourthTexture() const { return m_Textures[3]; }
  const CString& GetTextureFile(int32_t index) const { return m_TextureFiles[static_cast<size_t>(index)]; }
  CFont* GetFont() const { return m_Font; }
  CTorGraphics* GetGraphics() const { return m_Graphics; }
  const CPrimitivesContainer* GetQuad() const { return m_Quad.get(); }

private:
  CTorGraphics* m_Graphics;
  std::unique_ptr<CPrimitivesContainer> m_Quad;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  float m_Scale = 12.0f;
  int32_t m_EffectIndex = -1;
  // Background, mask, size strip and the fourth (loaded, not bound).
  int32_t m_Textures[4] = {-1, -1, -1, -1};
  CString m_TextureFiles[4];
  CString m_EffectName;
  CString m_EffectFile;
  CString m_FontName;
  int32_t m_FrameCount = 1;
  float m_FrameWidth = 0.0f;
  CFont* m_Font = nullptr;
  Vector3 m_Offset;
  Vector3 m_Offset2;
  Vector3 m_Offset3;
  float m_ShieldWidth = 0.3f;
  float m_ShieldHeight = 0.21f;
  bool m_HasShield = false;
  float m_LevelScale = 0.0f;
  float m_TextSize = 3.5f;
  CColor m_Colour1;
  CColor m_Colour2;
  // The background's size in pixels, which gives the quad its proportions.
  uint32_t m_BackgroundWidth = 0;
  uint32_t m_BackgroundHeight = 0;
};

class CCounterObject : public C3dVisibleObject
{
public:
  enum ESelection : int32_t
  {
    SELECTION_NONE = 0,
    SELECTION_WHITE = 1,
    SELECTION_COLOUR1 = 2,
    SELECTION_COLOUR2 = 3,
  };

  // With its shield (the type's shield size times its scale) and the "counter_arrow" object when that type exists.
  CCounterObject(CCounterType* type, CTorGraphics* graphics);
  ~CCounterObject() override;
  CCounterObject(const CCounterObject&) = delete;
  CCounterObject& operator=(const CCounterObject&) = delete;

  // Not visible: nothing. Else the world matrix kept, the counter queued and on top; the arrow, when shown,
  // drawn at the counter's place and scale.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // -1.0 for a miss, else 1.0 + 0.1 × (stack index + 1): higher counters of a stack are nearer.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  void SetSelected(int32_t kind) { m_Selection = kind; }
  int32_t GetSelection() const { return static_cast<int16_t>(m_Selection); }
  // The owner's flag, by country index, onto the shield.
  void SetShieldFlag(int32_t flagKey);
  // k = (level − 1) × level scale × the map's counter scale + 1.
  float GetScaleFactor() const;
  void DrawCounter(CGraphics* graphics, IDirect3DDevice9* device);
  // Only on top and with a text.
  void DrawTexts(CGraphics* graphics, IDirect3DDevice9* device);

  CCounterType* GetCounterType() const { return m_Type; }
  int32_t GetLevel() const { return m_Level; }
  void SetLevel(int32_t level) { m_Level = level; }
  int32_t GetCounterTexture() const { return m_CounterTexture; }
  void SetCounterTexture(int32_t texture) { m_CounterTexture = texture; }
  const CColor& GetCountryColour() const { return m_CountryColour; }
  void SetCountryColour(const CColor& colour) { m_CountryColour = colour; }
  CShield3dObject* GetShield() const { return m_Shield.get(); }
  const CString& GetText1() const { return m_Text1; }
  const CString& GetText2() const { return m_Text2; }
  void SetTexts(const CString& text1, const CString& text2)
  {
    m_Text1 = text1;
    m_Text2 = text2;
  }
  int32_t GetStackIndex() const { return m_StackIndex; }
  void SetStackIndex(int32_t index) { m_StackIndex = index; }
  int32_t GetCounterStyle() const { return m_CounterStyle; }
  void SetCounterStyle(int32_t style) { m_CounterStyle = style; }
  C3dObject* GetArrow() const { return m_Arrow.get(); }
  bool IsArrowShown() const { return m_ShowArrow; }
  void SetArrowShown(bool shown) { m_ShowArrow = shown; }
  bool IsOnTop() const { return m_OnTop; }
  void SetOnTop(bool onTop) { m_OnTop = onTop; }
  // The unit's highlight (moving, or supporting an attack the player takes part in); drawing does not read it yet.
  bool IsHighlighted() const { return m_Highlighted; }
  void SetHighlighted(bool highlighted) { m_Highlighted = highlighted; }

  // The counters queued since the queue was last drawn.
  static const std::vector<CCounterObject*>& GetQueue();
  // Empties the queue without drawing (a view that ends without its queued objects).
  static void ClearQueue();

private:
  CCounterType* m_Type;
  CTorGraphics* m_Graphics;
  int32_t m_Level = 0;
  int32_t m_CounterTexture = -1;
  CColor m_CountryColour;
  std::unique_ptr<CShield3dObject> m_Shield;
  CString m_Text1;
  CString m_Text2;
  int32_t m_StackIndex = 0;
  int32_t m_CounterStyle = 0;
  int32_t m_Selection = SELECTION_NONE;
  std::unique_ptr<C3dObject> m_Arrow;
  bool m_ShowArrow = false;
  bool m_OnTop = true;
  bool m_Highlighted = false;
};

// The counters of one kind of unit in one province, ordered by stack index: the last is on top. Units are named by
// their id; the stack owns none of its counters.
class CCounterStack : public C3dVisibleObject
{
public:
  static constexpr int32_t EXPANDED_COUNT = 6;

  CCounterStack() : C3dVisibleObject(nullptr) {}

  // The unit's counter style goes into the counter, which joins the end of the list.
  void AddCounter(int32_t unitId, int32_t counterStyle, CCounterObject* counter);
  void RemoveCounter(int32_t unitId);
  // The unit's counter in the stack; null when it has none there.
  CCounterObject* FindCounter(int32_t unitId) const
  {
    const auto found = m_ByUnit.find(unitId);
    return found != m_ByUnit.end() ? found->second : nullptr;
  }
  // Stable, by ascending stack index.
  void SortCounters();
  bool IsTopCounter(const CCounterObject* counter) const;
  // The last counter (expanded: the last six) drawn from world's position raised by 2, each further one
  // (-0.3, 0, 0.3) on; only the last stays on top.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

  bool IsExpanded() const { return m_Expanded; }
  void SetExpanded(bool expanded) { m_Expanded = expanded; }
  // The grouped look of a province's unit stack; drawing does not read it yet.
  bool IsGrouped() const { return m_Grouped; }
  void SetGrouped(bool grouped) { m_Grouped = grouped; }
  const std::list<CCounterObject*>& GetCounters() const { return m_Counters; }
  bool IsEmpty() const { return m_Counters.empty(); }

private:
  std::list<CCounterObject*> m_Counters;
  std::map<int32_t, CCounterObject*> m_ByUnit;
  bool m_Expanded = false;
  bool m_Grouped = false;
};

// Counters, then their shields, then their texts, each queued counter a depth-bias step of its own; the effect
// is begun and ended again where the counter type changes. The queue is emptied.
void DrawQueuedCounters(CGraphics* graphics);
