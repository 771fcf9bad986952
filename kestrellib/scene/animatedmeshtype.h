// CAnimatedMeshType: the type of an "animatedMeshType" block, one X file loaded as a frame hierarchy with its
// animation controller and drawn frame by frame; skinned meshes are blended by the device with a palette of their
// bones' matrices, or, where it cannot, skinned on the CPU into their drawable copy.
// The hierarchy is shared by the type's instances (CAnimatedMeshObject): each animates the frames with its own
// controller, sets the frame matrices from its world matrix and then has the type draw them.
// CAnimatedMeshObject: one placed, animated instance, with its own clock, cross-fades between two tracks and
// poses held at quarter periods.
#pragma once

#include "core/string.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <vector>

class CAnimationLibrary;
class EffectHandler;
class TextureHandler;
class ID3DXAnimationController;
class IDirect3DBaseTexture9;
class CFont;
struct D3DXFRAME;
struct CHierarchyMeshContainer;

// The process's animation library of the frame-hierarchy meshes.
CAnimationLibrary& GetMeshAnimationLibrary();

// Fades the controller from its current track to set k on the other over a second; nothing when k is past the
// sets. current is the track now playing, changed to the new one.
void CrossFadeToSet(ID3DXAnimationController* controller, int32_t& current, uint32_t k);
// Registers the library controller's sets into the controller, replacing it by a larger clone when it lacks room;
// added counts the calls. False when no set was registered through (a failed clone).
bool AddAnimationSets(ID3DXAnimationController*& controller, ID3DXAnimationController* source, int32_t& added);

class CAnimatedMeshType : public C3dObjectType
{
public:
  CAnimatedMeshType(EffectHandler* effects, TextureHandler* textures, CGraphics* graphics, CAnimationLibrary* library);
  ~CAnimatedMeshType() override;

  // "xFile", "effect", "effectFile", "xAnimationFile".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The effect, the hierarchy and its controller, the bounding sphere, the bone links, the extra animation. A file
  // that does not load is one Error line; the type then draws and picks nothing.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics*) override {}
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void ComputeBoundingSphere() override;
  C3dObject* CreateInstance() override;
  float PickDistance(const Vector3&, const Vector3&, SPickRecord*, bool) override { return 0.0f; }
  bool IsAnimated() const override { return true; }

  // The distance to the first mesh the ray of the view meets, in tree order; -1.0 for none.
  virtual float Pick(const Matrix4& view, const Vector3& ray, bool pointMode);
  // Adds the library animation's sets and fades to the new one; false when the library has no such animation.
  virtual bool AddAnimation(const CString& name);

  // combined := transformation × parent for the frame, its siblings with the same parent and its children.
  static void UpdateFrameMatrices(D3DXFRAME* frame, const Matrix4& parent);

  D3DXFRAME* GetRootFrame() const { return m_Root; }
  ID3DXAnimationController* GetController() const { return m_Controller; }
  // A clone with the same maxima, or null.
  ID3DXAnimationController* CloneController() const;
  CAnimationLibrary* GetLibrary() const { return m_Library; }
  uint16_t GetTextWidth() const { return m_TextWidth; }
  uint16_t GetTextHeight() const { return m_TextHeight; }
  void SetTextTexture(IDirect3DBaseTexture9* texture) { m_TextTexture = texture; }
  IDirect3DBaseTexture9* GetTextTexture() const { return m_TextTexture; }
  int32_t GetInstanceCount() const { return m_Instances; }
  void DropInstance()
  {
    if (m_Instances > 0)
      --m_Instances;
  }
  int32_t GetCurrentTrack() const { return m_CurrentTrack; }

private:
  void DrawContainer(IDirect3DDevice9* device, D3DXFRAME* frame, CHierarchyMeshContainer* container);
  void DrawFrames(IDirect3DDevice9* device, D3DXFRAME* frame);
  bool LinkBones(D3DXFRAME* frame);

  CString m_XFile;
  D3DXFRAME* m_Root = nullptr;
  ID3DXAnimationController* m_Controller = nullptr;
  IDirect3DBaseTexture9* m_TextTexture = nullptr;
  uint16_t m_TextWidth = 0;
  uint16_t m_TextHeight = 0;
  EffectHandler* m_Effects;
  TextureHandler* m_Textures;
  CString m_EffectFile;
  CString m_EffectName;
  CString m_AnimationFile;
  CAnimationLibrary* m_Library;
  int32_t m_AddedAnimations = 0;
  int32_t m_CurrentTrack = 0;
  ID3DXAnimationController* m_SourceController = nullptr;
  CGraphics* m_Graphics;
  // The bone palette of the CPU skinning, sized to the largest bone count met.
  std::vector<Matrix4> m_BoneScratch;
  std::vector<uint8_t> m_SkinSource;
  int32_t m_Instances = 0;
};

// Draws an instance's text into a texture for the mesh's "text.tga" material.
class IMeshTextRenderer
{
public:
  virtual ~IMeshTextRenderer() = default;
  // A texture of about width x height holding the text, with one reference for the caller; null when none is made.
  virtual IDirect3DBaseTexture9* RenderText(const CString& text, uint16_t width, uint16_t height) = 0;
};

// The text in the font, in a fixed box of the text material's size.
class CFontMeshTextRenderer final : public IMeshTextRenderer
{
public:
  explicit CFontMeshTextRenderer(CFont* font) : m_Font(font) {}
  IDirect3DBaseTexture9* RenderText(const CString& text, uint16_t width, uint16_t height) override;

private:
  CFont* m_Font;
};

class CAnimatedMeshObject : public C3dVisibleObject
{
public:
  CAnimatedMeshObject(CAnimatedMeshType* type, TextureHandler* textures);
  ~CAnimatedMeshObject() override;

  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // The first call starts the clock; later ones step it by the difference.
  void SetTime(float time) override;
  float GetTime() const override { return m_TotalTime; }
  // Holds the animation at value quarter periods (less a thousandth of a second).
  void SetFrame(uint16_t frame) override { m_PoseStep = frame; }
  // The pose, the pending time, the text texture and the frame matrices from the world matrix, for the draw.
  void PrepareRender() override;
  void AddTime(float seconds) override;
  bool SetTextureName(const CString& name) override;
  // Plays set number value once, fading out over its period.
  void SetPlayOnce(bool once) override { PlayOnce(once ? 1 : 0); }
  void PlayOnce(uint32_t set);
  // Adds the library animation's sets to this object's controller and fades to the new one.
  bool PlayAnimation(const CString& name, bool flag);
  // The names of the controller's sets in index order, those without a name left out.
  std::vector<CString> GetAnimationNames() const;
  // Keeps the text; with a renderer the instance texture becomes the text drawn at the type's text texture size
  // (none when the mesh has no text material).
  void SetText(const CString& text, IMeshTextRenderer* renderer);
  const CString& GetText() const { return m_Text; }

  ID3DXAnimationController* GetController() const { return m_Controller; }
  int32_t GetCurrentTrack() const { return m_CurrentTrack; }
  int32_t GetPoseStep() const { return m_PoseStep; }

private:
  // Takes over texture's reference; the type forgets the old one if it still draws with it.
  void ReplaceInstanceTexture(IDirect3DBaseTexture9* texture);

  CAnimatedMeshType* m_MeshType;
  IDirect3DBaseTexture9* m_InstanceTexture = nullptr;
  float m_TotalTime = -1.0f;
  float m_PendingTime = 0.0f;
  int32_t m_CurrentTrack = 0;
  TextureHandler* m_Textures;
  int32_t m_PoseStep = -1;
  ID3DXAnimationController* m_Controller = nullptr;
  ID3DXAnimationController* m_SourceController = nullptr;
  int32_t m_AddedAnimations = 0;
  IMeshTextRenderer* m_TextRenderer = nullptr;
  CString m_Text;
};
