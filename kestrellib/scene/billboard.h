// CBillboardType: a flat textured square of the map that always faces the camera ("billboardType" blocks), its
// texture a strip of frame columns, optionally with a line of text beside it. CBillboardObject is one on the
// map: it does not draw in the scene pass but queues itself, and once a frame CBillboardType::RenderAll draws
// the queue inside one effect pass and then the labels. A billboard is picked where its texel is not clear.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"
#include "gfx/primitivescontainer.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <random>
#include <vector>

class CFont;
class CGraphics;
class CBillboardObject;

class CBillboardType : public C3dObjectType
{
public:
  explicit CBillboardType(CGraphics* graphics);
  ~CBillboardType() override;

  // "noOfFrames", "font", "textureFile", "effect", "effectFile", "scale", "offset", "offset2", "font_size";
  // the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The texture, the effect, the declaration, the frame step and the quad; the label font by name.
  void Load(CGraphics* graphics) override;
  // The texture and the declaration go; the quad stays until the next Load.
  void Unload(CGraphics* graphics) override;
  C3dObject* CreateInstance() override;
  void Assign(C3dObject* object) override;

  // One billboard: the quad turned to the camera at the world's position, column `column` of the strip.
  virtual void DrawBillboard(int32_t animationFrame, CGraphics* graphics, IDirect3DDevice9* device,
                             const Matrix4& world, float time, int32_t highlight, int32_t reserved, int32_t column,
                             bool flip, float rotation, const CColor& colour, float scale);
  // Whether the screen point falls on a texel of the projected square whose alpha is not 0; edges miss.
  virtual bool HitTest(float x, float y, const Matrix4& world, int32_t frame, float scale);
  virtual bool IsTexelTransparent(int16_t x, int16_t y, int32_t frame);
  // Frames the billboards of the type animate through (more than 2 start the animation).
  virtual int32_t GetAnimationFrameCount() const { return 0; }
  virtual void BeginBillboards(CGraphics* graphics);
  virtual void EndBillboards();
  virtual void QueueBillboard(CBillboardObject* object);

  // Draws the queue's billboards inside the first one's type's pass, then their labels, and empties it.
  static void RenderQueued(CGraphics* graphics, std::vector<CBillboardObject*>& queue, int32_t reserved, int32_t top);
  // The billboard queue with the values 0 and 15: once a frame.
  static void RenderAll(CGraphics* graphics);
  static std::vector<CBillboardObject*>& GetQueue();
  // A queue of a derived type's own, which a billboard leaves when it dies like the engine's.
  static void RegisterQueue(std::vector<CBillboardObject*>* queue);

  float GetScale() const { return m_Scale; }
  float GetFrameStep() const { return m_FrameStep; }
  float GetFontSize() const { return m_FontSize; }
  float GetOffset() const { return m_Offset; }
  const float* GetTextOffset() const { return m_TextOffset; }
  int32_t GetFrameCount() const { return m_FrameCount; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  CFont* GetFont() const { return m_Font; }
  CGraphics* GetGraphics() const { return m_Graphics; }
  const CString& GetEffectName() const { return m_EffectName; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  int32_t GetEffectHandle() const { return m_EffectHandle; }
  IDirect3DVertexDeclaration9* GetDeclaration() const { return m_Declaration; }
  const CPrimitivesContainer* GetQuad() const { return m_Quad; }

  // The camera-facing matrix: the view's inverse with its translation the world's position.
  static Matrix4 FacingMatrix(const Matrix4& view, const Matrix4& world);

protected:
  void ReleaseDeclaration();

private:
  CGraphics* m_Graphics;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  int32_t m_EffectHandle = -1;
  float m_Scale = 1.0f;
  CString m_TextureFile;
  CString m_EffectName{"Billboard"};
  CString m_EffectFile{"gfx/FX/billboard.fx"};
  int32_t m_FrameCount = 1;
  float m_FrameStep = 0.0f;
  float m_Offset = 0.0f;
  CPrimitivesContainer* m_Quad = nullptr;
  int32_t m_TextureIndex = -1;
  float m_FontSize = 1.0f;
  float m_TextOffset[3] = {0.0f, 0.0f, 0.0f};
  CString m_FontName;
  CFont* m_Font = nullptr;
};

class CBillboardObject : public C3dVisibleObject
{
public:
  CBillboardObject(CBillboardType* type, CGraphics* graphics);
  // Leaves every billboard queue.
  ~CBillboardObject() override;

  // Hands the object to its type's queue.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // t in milliseconds: the animation of types of more than 2 frames (resting frame 0 for 15 s, another frame
  // for 1 s, the next change up to 10 s later), then the type's draw.
  void UpdateAndDraw(float time);
  // The label under the billboard in the type's font; nothing without label or font.
  void DrawLabel(CGraphics* graphics, IDirect3DDevice9* device, int32_t reserved, int32_t top);
  // 1.0 when the type's hit test holds, else -1.0.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  void SetType(C3dObjectType* type) override;

  void SetVariant(int16_t variant) { m_Variant = variant; }
  int16_t GetVariant() const { return m_Variant; }
  void SetHighlight(bool highlight) { m_Highlight = highlight; }
  bool IsHighlighted() const { return m_Highlight; }
  void SetFlip(bool flip) { m_Flip = flip; }
  bool IsFlipped() const { return m_Flip; }
  // Kept as −(angle + π/2).
  void SetRotationZ(float angle) override;
  float GetRotation() const { return m_Rotation; }
  void SetTime(float time) override { m_Time = time; }
  void AddTime(float seconds) override { m_Time += seconds; }
  float GetTime() const override { return m_Time; }
  void SetScale(float scale) override { m_Scale = scale; }
  float GetScale() const override { return m_Scale; }
  void SetLabel(const CString& label) { m_Label = label; }
  const CString& GetLabel() const { return m_Label; }
  int32_t GetAnimationFrame() const { return m_Frame; }
  float GetPhase() const { return m_Phase; }
  float GetOpacity() const { return m_Opacity; }
  CBillboardType* GetBillboardType() const { return m_Type; }

private:
  CBillboardType* m_Type;
  CGraphics* m_Graphics;
  int16_t m_Variant = 0;
  bool m_Highlight = false;
  bool m_Flip = false;
  float m_Time = 0.0f;
  int32_t m_Frame = 0;
  float m_LastSwitch = 0.0f;
  float m_Phase = 0.0f;
  // Looks only: never the game's generator.
  std::mt19937 m_Random;
  float m_Rotation = 0.0f;
  float m_Opacity = 1.0f;
  float m_Scale = 1.0f;
  CString m_Label;
};

// The up and right axes of the camera's view (its second and first columns), normalised.
void CameraAxes(const Matrix4& view, Vector3& up, Vector3& right);
