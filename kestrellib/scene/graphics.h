// CGraphics: the one graphics object, reached through g_Graphics: the Direct3D object and the device, the
// present parameters, the texture, effect and animation registries, the name tables the graphics
// description files fill, the two 2D layers, the default view and the lost-device registry. The game
// derives its own (CTorGraphics).
#pragma once

#include "core/list.h"
#include "core/point.h"
#include "core/string.h"
#include "core/stringhashtable.h"
#include "gfx/device.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/animationhandler.h"
#include "scene/collisionobserver.h"
#include "scene/font.h"
#include "scene/lostdevice.h"
#include "scene/objecttype.h"
#include "scene/strip.h"
#include "script/persistent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class C2dObject;
class C3dObject;
class CCamera;
class CCanvas;
class CClock;
class CGraphicalObject;
class CScene;
class CShaderMaterial;
struct SRenderStateBlock;
class CGraphicsSettings;
class CLight;
class CRenderView;
class ID3DXEffect;
class ID3DXEffectPool;

// What the graphics object needs of the layers above: moving the device window (full screen: to (0, 0)
// with the size; windowed: its client area to (30, 30) with the size), waiting before a second device
// creation, and the update of the application's achievement overlay. Without a move nothing moves; without
// a wait the thread sleeps; without an overlay update nothing runs.
struct SGraphicsHooks
{
  std::function<void(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen)> moveWindow;
  std::function<void(uint32_t milliseconds)> sleep;
  std::function<void()> updateOverlay;
};
SGraphicsHooks& GetGraphicsHooks();
// Runs the hooks' overlay update; the game never calls it, so no overlay is updated during play.
void UpdateGraphicsOverlay();

// A triangle strip the main 2D pass draws after its objects. A keyed record is a debug strip, whose buffer the
// graphics object made and releases; the others' buffers are their owners'.
struct SStripRecord
{
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  UINT stride = 0;
  DWORD fvf = 0;
  UINT vertexCount = 0;
  int32_t key = -1;
};

class CGraphics : public CFactory, public CPersistent
{
public:
  static constexpr int32_t NAME_TABLE_BUCKETS = 511;
  static constexpr size_t LIST_RESERVE_2D = 2048;

  // Becomes g_Graphics and creates the device on the window with the settings (neither is owned). Ends the
  // process (status 1, after the error box) when no device can be made at all.
  CGraphics(HWND window, CGraphicsSettings* settings);
  CGraphics(const CGraphics&) = delete;
  CGraphics& operator=(const CGraphics&) = delete;
  // Runs Shutdown.
  ~CGraphics() override;

  // Makes one entry of a description file's block, not yet read.
  using ElementMaker = std::function<CPersistent*()>;

  // The new entry for a type keyword of a description file, carrying the keyword; an unknown keyword makes
  // nothing and its value is skipped as "Unexpected".
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // Adds or replaces the maker of a type keyword.
  void RegisterElement(int32_t keyword, ElementMaker maker);
  // The top-level blocks of a description file ("fonts", "bitmapfonts", "spriteTypes", "objectTypes",
  // "lightTypes") into their tables; other keys are skipped as "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Once after the description files are read: every object type, then every sprite type, without a load
  // type and not loaded yet is loaded; object types then add their mesh parts.
  void LoadAllObjectTypes();
  // Sprite types, then object types, of that load type: those not loaded are loaded (object types then add
  // their mesh parts); UnloadObjectTypes unloads those loaded. Types without a load type are left alone, and
  // BACKEND types load only through their instances.
  void LoadObjectTypes(int32_t loadType);
  void UnloadObjectTypes(int32_t loadType);
  // Null when absent; of several of one name, the one read last.
  CObjectType* FindSpriteType(const CString& name) const { return m_SpriteTypes.Find(name); }
  CObjectType* FindObjectType(const CString& name) const { return m_ObjectTypes.Find(name); }
  // Adds the type's mesh parts, then the type (owned from then on).
  void AddObjectType(C3dObjectType* type);
  // Object types, then sprite types, take up changed resources.
  void RefreshTypes();
  // Deletes the light types of those names.
  void RemoveLightTypes(const std::vector<CString>& names);
  void LoadTexture(const CString& fileName);
  // The texture, found or loaded, with its size; null and 0 x 0 when it cannot be had.
  IDirect3DTexture9* GetTexture(const CString& fileName, CPoint<int32_t>& size);
  // Hands the folder and the names to the animation registry.
  void LoadAnimations(const CString& folder, const std::vector<CString>& names)
  {
    m_AnimationHandler.LoadAnimations(folder, names);
  }
  CPartList& GetMeshPartTypes() { return m_MeshPartTypes; }
  // The camera frame and a fixed light into the parameters of their names that the effect declares (the others
  // are passed over): "vCamPos" and "CameraPosition" (the eye), "vCamLookAtDir", "vCamRightDir" (look x up) and
  // "vCamUpDir" (right x look), "vLightDir", and the view's "ViewProjectionMatrix" and "InvViewProjMatrix"
  // (the camera's without a view) and the camera's "ViewMatrix" and "InvViewMatrix".
  virtual void SetCameraConstants(ID3DXEffect* effect, const CCamera& camera, const CRenderView* view);
  // The camera's values into the parameters of their names that the effect declares: "vCamPos" and
  // "CameraPosition" (the eye), "vCamRightDir", "vCamUpDir" and "vCamLookAtDir" (the camera's axes),
  // "ViewMatrix", "InvViewMatrix", "ViewProjectionMatrix" and "InvViewProjMatrix".
  virtual void SetCameraParameters(ID3DXEffect* effect, const CCamera& camera, const CRenderView* view);
  // Mesh queue 0 drawn with the view's camera, the view being the current one.
  void DrawMeshQueue(CRenderView* view);
  // Called after the 3D objects of a view are drawn: what the game queued while they were drawn.
  virtual void RenderQueuedObjects() {}
  // Drawn between the overlay pass and the end of the frame while a loading screen is up.
  virtual void ShowLoadingScreen() {}

  // The frame. BeginScene resets both counters and, with clear, clears as Clear does.
  void BeginScene(bool clear);
  // Target, depth and stencil to opaque black, depth 1, stencil 0.
  void Clear();
  void ClearToColor(int32_t red, int32_t green, int32_t blue);
  // Depth and stencil only.
  void ClearDepth();
  void EndScene();
  // Draws the scene's draw list through the view; with ownScene inside a scene of its own. Counts the frame
  // for the frame rate.
  void RenderView(CRenderView* view, CScene* objects, bool ownScene);
  // The main 2D layer (root2d), then the strips.
  void RenderScene(bool ownScene);
  // The overlay 2D layer; its objects join the main pass's pick lists.
  void Render2d(bool ownScene);
  // The 2D objects of the sibling chain from first on, and their shown descendants, into the draw list (without
  // draw, into the pick candidates alone).
  void Collect2dObjects(const Matrix4& parent, CGraphicalObject* first, bool draw = true);
  // A drawn 2D object is a pick candidate at the point: it is hit there, or always picked while no blocking
  // window is up.
  bool Is2dPickCandidate(C2dObject* object, int32_t x, int32_t y) const;
  // Draws the collected 2D objects, opening an effect only when the effect or the technique changes.
  void Draw2dList();
  void RenderObjects(CRenderView* view, CScene* objects);
  // Geometry only, with one effect (may be null): no texture, technique or state is changed.
  void RenderObjectList(CScene* objects, const Matrix4& view, const Matrix4& projection, ID3DXEffect* effect,
                        int32_t pass);

  // Program-wide counters of the frame, reset with every scene begun here.
  static int32_t GetRenderedObjects() { return s_RenderedObjects; }
  static int32_t GetRendered2dObjects() { return s_Rendered2dObjects; }
  static void ResetRenderCounters()
  {
    s_RenderedObjects = 0;
    s_Rendered2dObjects = 0;
  }
  // Milliseconds of a clock that only goes forward; the frame rate is measured on it.
  using MillisecondClock = std::function<uint32_t()>;
  void SetMillisecondClock(MillisecondClock clock) { m_Milliseconds = std::move(clock); }
  float GetFramesPerSecond() const { return m_FramesPerSecond; }
  void SetPickPoint(int32_t x, int32_t y)
  {
    m_PickX = x;
    m_PickY = y;
  }
  // Set by the GUI manager while a blocking window is up: always-pick objects are then no candidates.
  void SetGuiBlocking(bool blocking) { m_GuiBlocking = blocking; }
  bool IsGuiBlocking() const { return m_GuiBlocking; }
  const std::vector<C2dObject*>& GetDrawList2d() const { return m_DrawList2d; }
  const std::vector<C2dObject*>& GetDrawn2dObjects() const { return m_Drawn2dObjects; }
  const std::vector<C2dObject*>& GetPickCandidates2d() const { return m_PickCandidates2d; }
  std::vector<SStripRecord>& GetStrips() { return m_Strips; }
  // Strips of managed buffers, one point per vertex, owned by the caller; null when a list is shorter than the
  // points, nothing asks for a layout (neither coordinates nor colours), there are no points or more than a 16-bit
  // count, or the buffer cannot be made. With colours and coordinates each vertex has both (36 bytes); with
  // colours alone it is coloured (28); with coordinates alone it has them without declaring them (32, format
  // XYZ | NORMAL). Every normal is (1, 1, 1).
  std::unique_ptr<CStrip> CreateStrip(const std::vector<Vector3>& points, const std::vector<Vector2>& coordinates,
                                      const Matrix4& world, const std::vector<D3DCOLOR>& colours);
  // A strip with textures by file name (either name may be empty; a named one is found or loaded). Only a second
  // texture, a colour and two coordinate lists or more: coloured and textured, normal (0, 1, 0); only a first
  // texture: the normals and two floats of each coordinate list; both: the normals and four floats; otherwise
  // coloured with normal (0, 1, 0). Null as CreateStrip, and when a normal or coordinate list the layout reads
  // is missing or short.
  std::unique_ptr<CStrip> CreateTexturedStrip(const std::vector<Vector3>& points, const std::vector<Vector3>& normals,
                                              const std::vector<std::vector<float>>& coordinates, D3DCOLOR colour,
                                              const CString& firstTexture, const CString& secondTexture,
                                              const Matrix4& world);
  // A coloured strip of the points drawn with the strips under the key (0 or more); false when none can be made.
  bool AddDebugStrip(int32_t key, const std::vector<Vector3>& points, D3DCOLOR colour);
  // The debug strips of the key leave the strips, their buffers released.
  void RemoveDebugStrips(int32_t key);
  // Releases the buffers of the list's records and empties it.
  static void ReleaseStripVertexBuffers(std::vector<SStripRecord>& strips);
  void SetShadowValues(float first, float second)
  {
    m_ShadowValues[0] = first;
    m_ShadowValues[1] = second;
  }
  const RECT& GetClipRect() const { return m_ClipRect; }
  void SetClipRect(const RECT& rect) { m_ClipRect = rect; }
  // The graphics object is never saved.
  void Write(ScriptWriter& writer) const override {}

  // Everything the object holds goes, the device last but one, the registries last; g_Graphics is cleared.
  // The render views still listed are deleted with it.
  void Shutdown();

  // Picking. Records link a drawn object to the observer a pick tells; neither is owned, and each record
  // stays until its owner removes it.
  // Appends a 2D record.
  void Append2dCollisionObject(TCollisionObserver* observer, C2dObject* object);
  // Right after the first record of the same observer and object, unless that one is the last; else appended.
  void Add2dCollisionObject(TCollisionObserver* observer, C2dObject* object);
  // The first record of the observer and the object goes; the later ones move down a place.
  void Remove2dCollisionObject(TCollisionObserver* observer, C2dObject* object);
  void Add3dCollisionObject(C3dObject* object, TCollisionObserver* observer);
  // The first record of the observer and the object goes; during a pick it is passed over and goes when the
  // pick's walk ends.
  void Remove3dCollisionObject(TCollisionObserver* observer, C3dObject* object);
  void Clear2dCollisionObjects();
  void Clear3dCollisionObjects();
  // Forgets the result of the last pick.
  void ClearPickResults() { m_PickResults.clear(); }
  const std::vector<SCollisionRecord>& Get2dCollisionRecords() const { return m_Collision2d; }
  // The 3D records not taken away.
  int32_t Get3dCollisionCount() const;

  // The records of the objects under the point (screen pixels), in this order: per render view that holds
  // the point and whose camera is shown, the nearest 3D hit; then the 2D records, topmost object first, the
  // first record of each object whose observer is enabled. Records behind one whose observer blocks or
  // captures are suppressed unless their observer ignores blocking; the others' observers are told, from the
  // last record to the first. Without a render view nothing is found. The point (whole pixels) is where the
  // next 2D pass looks for candidates, so the 2D records come from the objects drawn last frame; at a point other
  // than the one that pass looked at, the shown objects are tested there. The result holds copies of the records and lasts
  // until the next pick.
  const std::vector<SCollisionRecord>& FindCollisions(const CPoint<float>& point);
  // Appends the observers of the objects drawn by the last 2D pass, topmost first: for each object its first
  // record with an enabled observer.
  void CollectDrawnObservers(std::vector<TCollisionObserver*>& out) const;
  // The first render view whose rectangle holds the point (edges included), or null.
  CRenderView* GetViewAt(int32_t x, int32_t y) const;

  // The object as the last child of root2d.
  void Add2dObject(C2dObject* object);
  // The object as the last child of the parent, or of root2d without one.
  void Attach2dObject(C2dObject* object, C2dObject* parent);
  // The object in front of before in its sibling chain (before null: root2d). A before without a next sibling
  // but with children stands for its second child; a point without a previous sibling takes the object as
  // its parent's first child, and a before with one child, or none and no parent, takes it as its last.
  void Insert2dObject(C2dObject* object, C2dObject* before);

  // Objects made from their types. A type name the tables lack makes, changes and attaches nothing and
  // answers null, without a line (the callers log their own).
  // The sprite type's new 2D object, owned here (GetOwned2dObjects) and attached to the overlay layer with
  // overlay, else to the parent, else to root2d. A text that is not empty goes to the object's text set-up.
  C2dObject* CreateSprite(const CString& typeName, C2dObject* parent, bool overlay, const CString& text);
  // As CreateSprite, but a name no sprite type has gets a text sprite type of its own (120 by 200, kept for the
  // next call), and the object's text set-up takes the font, text and background names and the six numbers
  // (box width and height, border x and y, alignment, fixed box). Null only for a type that makes no 2D object.
  C2dObject* CreateSpriteFromType(const CString& typeName, const CString& font, const CString& text,
                                  const CString& background, int32_t boxWidth, int32_t boxHeight, int32_t borderX,
                                  int32_t borderY, int32_t alignment, int32_t fixed, C2dObject* parent);
  // A screen-sized canvas, owned here and attached to the parent, else to root2d.
  CCanvas* CreateCanvas(C2dObject* parent);
  // The 3D type's new instance, given to the scene (which owns it from then on); without a scene the caller
  // owns it.
  C3dObject* CreateObject(const CString& typeName, CScene* scene);
  C3dObject* CreateObjectFromType(C3dObjectType* type, CScene* scene);
  // A light made by the named light type, kept (and deleted at shutdown) here; with a scene, it also lights
  // that scene. Lights start switched off.
  CLight* CreateLight(const CString& typeName, CScene* scene = nullptr);
  // The named 3D type applies itself to the object.
  void ChangeObjectType(const CString& typeName, C3dObject* object);
  // Hides the object, takes it out of its owner scene (else out of the fallback), drops every 3D record and
  // timed entry naming it (only flagged while their list is walked) and deletes it. Null does nothing.
  void DeleteObject(C3dObject* object, CScene* fallback);
  // Hides the object; one made here is detached and leaves the owned list (the last entry takes its place);
  // its first 2D record goes. Deleted now, or with defer at the start of the next pick (FindCollisions).
  // Null does nothing.
  void Remove2dObject(C2dObject* object, bool defer);
  int32_t GetDeferredDeleteCount() const { return m_DeferredDeletes.GetSize(); }

  // Short-lived 3D objects: added with their time set to 0 and one Update; each UpdateTimedObjects (once a
  // frame) gives them the seconds since they were added, and deletes (DeleteObject with their scene) those
  // that are finished.
  void AddTimedObject(C3dObject* object, CScene* scene);
  void UpdateTimedObjects();
  int32_t GetTimedObjectCount() const;

  // A view with its camera shown, appended to the views; the graphics object owns it (CRenderView's third
  // constructor gives the arguments).
  CRenderView* CreateRenderView(const Vector3& eye, const Vector3& lookAt, const Vector3& up, bool orthographic,
                                float fieldOfView, float aspect, float nearPlane, float farPlane, bool pickable,
                                uint32_t packedPosition, uint32_t packedSize);
  // Takes the view out of the list and deletes it; the default and current view pointers naming it are
  // cleared. A view that is not listed is left alone.
  void DeleteRenderView(CRenderView* view);
  const CList<CRenderView*>& GetRenderViews() const { return m_RenderViews; }

  void GetScreenSize(CPoint<int32_t>& size) const;
  CGraphicsSettings* GetGraphicsSettings() const { return m_Settings; }
  // In the font tables: TrueType fonts first, then bitmap fonts; null when neither has the name.
  CFont* FindFont(const CString& name) const;
  // The fixed-function tint: colour as ARGB, multiplied or added, with or without the texture.
  void SetColorBlendStates(D3DCOLOR color, bool multiply, bool textured);
  void RestoreBlendStates();

  // Device loss and reset (graphicsreset.cpp). Counts the frame; presents while the device is available. A
  // lost device makes it unavailable.
  void Present();
  // True when the frame may be drawn. The first look at a lost device waits a second and makes it
  // unavailable; once the driver allows it, the device is reset with everything released before and rebuilt
  // after, and that frame is not drawn either. A device that comes back by itself is drawn on at once.
  bool CheckDevice();
  bool IsDeviceAvailable() const { return m_DeviceAvailable; }
  // The switch between windowed and full screen: windowed keeps the back buffer's size and has no refresh
  // rate. A failed reset is logged and leaves everything released for CheckDevice to retry.
  void ResetDevice(const CPoint<int32_t>& size, int32_t refreshRate, bool fullscreen);
  // Holders are told in registration order; one may stand twice and is then told twice.
  void AddLostDeviceInterface(CLostDeviceInterface* holder) { m_LostDeviceInterfaces.push_back(holder); }
  // The first entry of that holder; nothing when it is not registered.
  void RemoveLostDeviceInterface(CLostDeviceInterface* holder);
  const std::vector<CLostDeviceInterface*>& GetLostDeviceInterfaces() const { return m_LostDeviceInterfaces; }
  bool WasDeviceReset() const { return m_DeviceWasReset; }
  void SetDeviceReset(bool reset) { m_DeviceWasReset = reset; }
  void SetDefaultStates();
  void SetWireframe(bool on);
  bool IsWireframe() const { return m_Wireframe; }
  // gamma is clamped to 0.1 to 1.9; 1.0 gives the identity ramp.
  void SetGamma(float gamma);
  // Whether textures of the format can be made on adapter 0 in the display's format.
  bool IsTextureFormatSupported(D3DFORMAT format) const;
  // The video memory held by resources, as the log shows it around a reset. Neither back end can tell, so
  // the report says so.
  CString WriteResourceReport() const;
  // The report's total in kilobytes: -1, as neither back end can tell.
  int32_t GetUsedVideoMemory() const { return -1; }
  // Fixed-function fog on, with the colour and vertex mode: linear fog takes start and end, the other modes the
  // density; range fog when asked. Nothing switches it off.
  void EnableFog(D3DCOLOR colour, bool rangeFog, float density, D3DFOGMODE mode, float start, float end);
  // Whether vertex shaders can read textures of one 8-bit channel (asked as IsTextureFormatSupported asks).
  bool SupportsVertexTextures() const;
  void SetAmbientColor(float r, float g, float b, float a);
  uint32_t GetFrameCount() const { return m_FrameCount; }

  IDirect3D9* GetDirect3D() const { return m_Direct3D; }
  IDirect3DDevice9* GetDevice() const { return m_Device; }
  const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_PresentParameters; }
  const D3DCAPS9& GetCaps() const { return m_Caps; }
  int32_t GetAdapter() const { return m_Adapter; }
  int32_t GetBytesPerPixel() const { return m_BytesPerPixel; }
  const float* GetAmbientColor() const { return m_AmbientColor; }
  TextureHandler& GetTextureHandler() { return m_TextureHandler; }
  EffectHandler& GetEffectHandler() { return m_EffectHandler; }
  AnimationHandler& GetAnimationHandler() { return m_AnimationHandler; }
  C2dObject* GetRoot2d() const { return m_Root2d; }
  C2dObject* GetOverlayRoot2d() const { return m_OverlayRoot2d; }
  CRenderView* GetDefaultView() const { return m_DefaultView; }
  CRenderView* GetCurrentView() const { return m_CurrentView; }
  StringHashTable<CFont>& GetFonts() { return m_Fonts; }
  StringHashTable<CFont>& GetBitmapFonts() { return m_BitmapFonts; }
  StringHashTable<CObjectType>& GetSpriteTypes() { return m_SpriteTypes; }
  StringHashTable<CObjectType>& GetLightTypes() { return m_LightTypes; }
  StringHashTable<CObjectType>& GetObjectTypes() { return m_ObjectTypes; }
  CList<CLight*>& GetLights() { return m_Lights; }
  std::vector<C2dObject*>& GetOwned2dObjects() { return m_Owned2dObjects; }

private:
  struct STimedObject
  {
    C3dObject* object = nullptr;
    CScene* scene = nullptr;
    float start = 0.0f;
    bool operator==(const STimedObject& other) const { return object == other.object; }
  };

  // Every 3D record naming the object goes (flagged while a pick walks them).
  void Remove3dRecordsOf(const CGraphicalObject* object);
  // The seconds of the millisecond clock.
  float GetSeconds() const { return static_cast<float>(GetMilliseconds()) / 1000.0f; }
  // Deletes the objects whose deletion waits.
  void DeleteDeferred();

  // The first 2D record of the object that passes the test, or null.
  template <typename Test> const SCollisionRecord* FindFirst2dRecord(const CGraphicalObject* object, Test test) const;
  // The device as the settings ask for it, with the fallbacks; null when none could be made.
  void CreateDevice();
  void BuildPresentParameters();
  void SetFormatBits(D3DFORMAT format);
  // States both 2D passes start from.
  void Setup2dPass();
  using CPartPair = std::pair<CGraphicalObject*, CShaderMaterial*>;
  // Draws one part of an object with the constant block (whose world matrix becomes the object's).
  void DrawPart(CGraphicalObject* object, CShaderMaterial* part, SRenderStateBlock& block, bool ownTechnique);
  // The states of the first step of a view, set again before its parts.
  void SetViewStates();
  // The first texture stage multiplies texture and current colour and alpha.
  void SetModulatingFirstStage();
  uint32_t GetMilliseconds() const;
  // The graphics hooks' wait, or a real sleep without one.
  static void Wait(uint32_t milliseconds);
  // Everything that holds device state gives it up, in a fixed order, the back buffer surfaces last.
  void ReleaseDeviceResources();
  // After a successful reset: the surfaces first, then the rest in the release's order; the device is
  // available and marked reset.
  void RebuildDeviceResources();
  void ReleaseBackBufferSurfaces();
  void AcquireBackBufferSurfaces();
  // Tells, by index, the holders registered when the walk starts. One that leaves during the walk moves the
  // later ones up a place (the next is passed over), and the walk never reads past the end.
  void NotifyLostDeviceInterfaces(void (CLostDeviceInterface::*hook)());

  static inline int32_t s_RenderedObjects = 0;
  static inline int32_t s_Rendered2dObjects = 0;

  HWND m_Window;
  IDirect3DSurface9* m_BackBuffer = nullptr;
  IDirect3DSurface9* m_DepthStencil = nullptr;
  std::vector<C2dObject*> m_PickCandidates2d;
  std::vector<C2dObject*> m_Drawn2dObjects;
  IDirect3D9* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
  int32_t m_Adapter = 0;
  int32_t m_RedBits = 0;
  int32_t m_GreenBits = 0;
  int32_t m_BlueBits = 0;
  int32_t m_AlphaBits = 0;
  int32_t m_BytesPerPixel = 0;
  float m_FramesPerSecond = 0.0f;
  StringHashTable<CFont> m_Fonts;
  StringHashTable<CFont> m_BitmapFonts;
  StringHashTable<CObjectType> m_SpriteTypes;
  StringHashTable<CObjectType> m_LightTypes;
  std::vector<C2dObject*> m_Owned2dObjects;
  std::vector<C2dObject*> m_DrawList2d;
  CList<CLight*> m_Lights;
  TextureHandler m_TextureHandler;
  AnimationHandler m_AnimationHandler;
  D3DCAPS9 m_Caps;
  int32_t m_ScreenWidth;
  int32_t m_ScreenHeight;
  bool m_Fullscreen;
  ID3DXEffectPool* m_EffectPool = nullptr;
  float m_AmbientColor[4] = {};
  C2dObject* m_Root2d = nullptr;
  C2dObject* m_OverlayRoot2d = nullptr;
  bool m_Wireframe = false;
  CGraphicsSettings* m_Settings;
  bool m_ShadowsSupported = false;
  CRenderView* m_DefaultView = nullptr;
  CRenderView* m_CurrentView = nullptr;
  uint32_t m_FrameCount = 0;
  std::vector<CLostDeviceInterface*> m_LostDeviceInterfaces;
  bool m_DeviceAvailable = true;
  D3DPRESENT_PARAMETERS m_PresentParameters;
  bool m_DeviceWasReset = false;
  RECT m_ClipRect = {};
  StringHashTable<CObjectType> m_ObjectTypes;
  EffectHandler m_EffectHandler;
  CClock* m_Clock = nullptr;
  bool m_ShutDown = false;
  std::unordered_map<int32_t, ElementMaker> m_ElementMakers;
  CPartList m_MeshPartTypes;
  std::vector<SStripRecord> m_Strips;
  int32_t m_PickX = 0;
  int32_t m_PickY = 0;
  // Where m_PickCandidates2d were tested.
  int32_t m_CandidatesX = 0;
  int32_t m_CandidatesY = 0;
  bool m_GuiBlocking = false;
  float m_ShadowValues[2] = {};
  std::vector<SCollisionRecord> m_Collision2d;
  // The 2D records by object (then by place), rebuilt when the records changed since.
  mutable std::vector<std::pair<const CGraphicalObject*, uint32_t>> m_Collision2dIndex;
  mutable bool m_Collision2dIndexStale = false;
  CList<SCollisionRecord> m_Collision3d;
  std::vector<SCollisionRecord> m_PickResults;
  CList<CRenderView*> m_RenderViews;
  MillisecondClock m_Milliseconds;
  // Newest first.
  CList<C2dObject*> m_DeferredDeletes;
  CList<STimedObject> m_TimedObjects;
  uint32_t m_FramesCounted = 0;
  uint32_t m_LastMeasurement = 0;
  bool m_Measuring = false;
};

extern CGraphics* g_Graphics;
