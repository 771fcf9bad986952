// CTorGraphics: the game's graphics object. It makes the game's own object types while the description files
// are read (the bitmap fonts, the counter types and the shields now; the other kinds of the game are passed
// over whole until they are built), draws the counters queued in a view, keeps the flag texture map and shows the loading screen: a full-screen picture, the step's text and a quote.
#pragma once

#include "core/string.h"
#include "graphics/flagtexturemap.h"
#include "scene/graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class C3dObject;
class CFont;
class CScene;
class CShadowMap;
struct IDirect3DTexture9;
struct IDirect3DVertexDeclaration9;

class CTorGraphics : public CGraphics
{
public:
  static constexpr const char* LOADING_FOLDER = "gfx/loadingscreens";

  // The engine's construction first: the device on the window with the settings (neither is owned); then the
  // loading pictures are loaded.
  CTorGraphics(HWND window, CGraphicsSettings* settings);
  ~CTorGraphics() override;

  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // The unit counters queued while the view was drawn (the weather billboards come with their type).
  void RenderQueuedObjects() override;
  // A short-lived effect laid on the map at the target: a new object of the named type in the parent scene;
  // null, and nothing added, for a name no type has.
  C3dObject* CreateProjection(const CString& typeName, CScene* parent, C3dObject* target);
  // Once after the description files: the effects the masked flags and the hierarchy lines share. Neither
  // is drawn yet, so nothing is made.
  void InitSharedMapEffects() {}
  // The flag atlas of the countries and organisations of their tables, once they are read.
  void LoadFlags();

  // Every "dds" file of the loading folder into a slot of its own, in listing order; a file that cannot be
  // made a texture leaves its slot null.
  void LoadLoadingScreens();
  // Every picture but the first goes; that one serves the loading screens of a game started later.
  void ReleaseLoadingScreens();
  using CGraphics::ShowLoadingScreen;
  // Without fullScreen only the text is drawn. Else the picture (the next one with advance), the text and a
  // quote fill a frame of their own, which is presented.
  void ShowLoadingScreen(const CString& text, bool fullScreen, bool advance);

  int32_t GetLoadingScreenCount() const { return static_cast<int32_t>(m_LoadingTextures.size()); }
  IDirect3DTexture9* GetLoadingScreen(int32_t index) const { return m_LoadingTextures[static_cast<size_t>(index)]; }
  int32_t GetCurrentPicture() const { return m_CurrentPicture; }
  // The quote last drawn (its key's number less one), or -1.
  int32_t GetCurrentQuote() const { return m_CurrentQuote; }
  // The quote is drawn at random and need not repeat between runs; a test fixes the seed of each draw.
  using QuoteSeed = std::function<int32_t()>;
  void SetQuoteSeed(QuoteSeed seed) { m_QuoteSeed = std::move(seed); }
  CFlagTextureMap& GetFlagTextureMap() { return m_FlagTextureMap; }
  // The map's projected shadows, made at the first ask (the frame that first wants them).
  CShadowMap* GetShadowMap();
  const CFlagTextureMap& GetFlagTextureMap() const { return m_FlagTextureMap; }

private:
  // The quote's number for a "quotes_max" of N, or -1 when N leaves no quote to choose.
  int32_t ChooseQuote();
  void DrawQuote(int32_t width, int32_t height);

  CFlagTextureMap m_FlagTextureMap{93, 64};
  CFont* m_LoadingFont = nullptr;
  std::vector<CString> m_LoadingFiles;
  std::vector<IDirect3DTexture9*> m_LoadingTextures;
  int32_t m_CurrentPicture = 0;
  int32_t m_CurrentQuote = -1;
  // The quad's half sizes, fixed by the first full-screen call.
  bool m_HalfSizeKnown = false;
  float m_HalfWidth = 0.0f;
  float m_HalfHeight = 0.0f;
  QuoteSeed m_QuoteSeed;
  // The hierarchy lines' vertex layout, made with the shared map effects; released first.
  IDirect3DVertexDeclaration9* m_HierarchyDeclaration = nullptr;
  std::unique_ptr<CShadowMap> m_ShadowMap;
};

// The application's graphics object: made on the main window with the graphics settings (an earlier one is
// deleted first) and kept until DestroyTorGraphics. Null in a run without graphics (no device layer
// installed).
CTorGraphics* CreateTorGraphics(HWND window, CGraphicsSettings& settings);
// What CreateTorGraphics makes the object with, in place of the constructor (tests supply their own types);
// an empty maker restores the constructor.
using TorGraphicsMaker = std::function<CTorGraphics*(HWND window, CGraphicsSettings& settings)>;
void SetTorGraphicsMaker(TorGraphicsMaker maker);
CTorGraphics* GetTorGraphics();
// Shuts the graphics object down and deletes it; nothing when there is none.
void DestroyTorGraphics();
