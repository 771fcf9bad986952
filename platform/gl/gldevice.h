// The device of the OpenGL back end (gldirect3d.h says what it does).
#pragma once

#include "gl/gldirect3d.h"
#include "gl/glfixedfunction.h"
#include "gl/glheaders.h"

#include <memory>
#include <vector>
#include <string>

class CGLEffectProgram;

// Units bound for draws: the fixed function's stages and the samplers of effects.
constexpr DWORD BOUND_TEXTURE_UNITS = MAX_TEXTURE_STAGES;

class CGLDevice : public CDeviceBase
{
public:
  CGLDevice(CGLDirect3D* direct3d, UINT adapter, D3DDEVTYPE deviceType, const D3DPRESENT_PARAMETERS& parameters,
            std::unique_ptr<CGLContext> context, int maxAnisotropy);
  ~CGLDevice() override;
  // Makes the framebuffers and the streaming buffers; false with the reason.
  bool Initialise(std::string& error);

  // Reads the back buffer: width × height A8R8G8B8 pixels, rows from the top.
  void ReadBackBuffer(std::vector<uint32_t>& pixels);
  // Makes the device's context current when another one is (two devices on one thread).
  void Use()
  {
    if (s_Current != m_Context.get())
      MakeCurrent();
  }
  // A buffer of the device was deleted: the vertex inputs no longer point at it.
  void BufferDeleted(GLuint name);
  // A 2D texture of the device was deleted: no unit holds it any more.
  void TextureDeleted(GLuint name);
  // Draws use the effect's program, made current here, until it is cleared; clearing a program that is not
  // the one set changes nothing.
  void SetEffectProgram(CGLEffectProgram* program);
  void ClearEffectProgram(CGLEffectProgram* program);

  std::unique_ptr<CEffectBackEnd> CreateEffectBackEnd() override;

  // An OpenGL context is never lost; only a failed Reset leaves the device waiting for another.
  HRESULT TestCooperativeLevel() override { return m_ResetNeeded ? D3DERR_DEVICENOTRESET : D3D_OK; }
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* shared) override;
  // Cube and volume textures: gltextures.cpp.
  HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DCubeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                             HANDLE* shared) override;
  // The declaration keeps its elements; the draws still take their layout from the vertex format.
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                            HANDLE* shared) override;

  // The later of a vertex format and a declaration describes the vertices drawn, as in Direct3D.
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT BeginScene() override;
  // The picture is the frame buffer's until the next scene or clear draws over it.
  HRESULT ReadFrontBuffer(std::vector<uint32_t>& pixels) override;
  // The level's texture as drawn (render targets are A8R8G8B8 here), read through a framebuffer of its own.
  HRESULT ReadRenderTarget(const CTextureLevelSurface& level, UINT width, UINT height,
                           std::vector<uint32_t>& pixels) override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                 UINT stride) override;

protected:
  void StateChanged(EState state, DWORD index) override;
  // A texture level as the target is drawn through a framebuffer of its own, without depth and stencil.
  void RenderTargetChanged() override;

private:
  void MakeCurrent();

  // The context made current last by any device.
  static CGLContext* s_Current;

  // A buffer that draws from memory are streamed through: written front to back, renewed when full.
  struct SStreamBuffer
  {
    GLenum target = GL_ARRAY_BUFFER;
    GLuint name = 0;
    UINT size = 0;
    UINT used = 0;
  };

  bool MakeFramebuffers(std::string& error);
  void FreeFramebuffers();
  // Copies the bytes into the stream, at a multiple of `align`; answers their offset.
  UINT Stream(SStreamBuffer& buffer, const void* data, UINT size, UINT align);
  // Prepares everything a draw needs but its vertices; false when the state cannot be drawn.
  // points: a point list is drawn, sized (and textured as sprites) by the point render states.
  bool PrepareDraw(bool points = false);
  // Hands the render states to the context: only those that differ from what it was given last.
  void ApplyRenderStates();
  // The context's states were changed behind ApplyRenderStates: it gives them all again next time.
  void ForgetAppliedStates();
  // Points the vertex inputs at the buffer, stride and offset for the current vertex format; divider: every
  // how many instances stream 1 steps (0: per vertex).
  void BindVertices(GLuint buffer, UINT offset, UINT stride, UINT divider = 0);
  // The multisampled back buffer resolved into the single-sampled one: the framebuffer to read from.
  GLuint ResolvedFramebuffer();
  // The framebuffer draws go to: the back buffer's or the texture target's.
  GLuint TargetFramebuffer() const { return GetTextureTarget() != nullptr ? m_TextureFramebuffer : m_Framebuffer; }

  std::unique_ptr<CGLContext> m_Context;
  int m_MaxAnisotropy;
  GLuint m_Framebuffer = 0;
  GLuint m_ColourBuffer = 0;
  GLuint m_DepthBuffer = 0;
  GLuint m_ResolveFramebuffer = 0;
  GLuint m_ResolveColourBuffer = 0;
  GLuint m_TextureFramebuffer = 0;
  GLuint m_VertexArray = 0;
  GLuint m_Samplers[BOUND_TEXTURE_UNITS] = {};
  DWORD m_SamplerAnisotropy[BOUND_TEXTURE_UNITS] = {1, 1, 1, 1, 1, 1, 1, 1};
  SStreamBuffer m_VertexStream;
  SStreamBuffer m_IndexStream;
  CFixedFunctionCache m_Programs;
  CFixedFunctionProgram* m_Program = nullptr;
  CGLEffectProgram* m_EffectProgram = nullptr;
  CFixedFunctionProgram::SSerials m_Serials;

  bool m_ResetNeeded = false;
  // The frame buffer still holds the picture last presented: no scene or clear since.
  bool m_HoldsPresented = false;
  bool m_ProgramDirty = true;
  // Whether the fixed-function program was made for points.
  bool m_ProgramPoints = false;
  bool m_PointSizeEnabled = false;
  bool m_RenderStatesDirty = true;
  // The context's states as ApplyRenderStates left them.
  struct SAppliedStates
  {
    bool blend = false;
    GLenum sourceBlend = 0;
    GLenum destinationBlend = 0;
    bool depthTest = false;
    GLenum depthFunction = 0;
    bool depthWrite = false;
    bool cull = false;
    GLenum cullFace = 0;
    GLenum polygonMode = 0;
    DWORD colourMask = 0;
    bool scissorTest = false;
    GLint scissor[4] = {};
  };
  SAppliedStates m_Applied;
  bool m_AppliedKnown = false;
  bool m_TexturesDirty = true;
  bool m_SamplersDirty = true;
  bool m_ViewportDirty = true;
  // What the vertex inputs point at now.
  GLuint m_BoundBuffer = 0;
  UINT m_BoundOffset = ~0u;
  UINT m_BoundStride = 0;
  DWORD m_BoundFVF = ~0u;
  // Stream 1, which only a declaration's elements read.
  GLuint m_BoundSecondBuffer = 0;
  UINT m_BoundSecondOffset = ~0u;
  UINT m_BoundSecondStride = 0;
  UINT m_BoundDivider = 0;
  // Some input steps per instance: inputs bound for plain drawing are set back to per vertex.
  bool m_DividersSet = false;
  // A declaration was set after the last vertex format: the device's declaration, while it has one, with its
  // elements, describes the vertices. The one the inputs point by now.
  bool m_DeclarationLast = false;
  std::vector<D3DVERTEXELEMENT9> m_DeclarationElements;
  IDirect3DVertexDeclaration9* m_BoundDeclaration = nullptr;
  GLuint m_BoundIndices = 0;
  // The 2D texture each unit holds.
  GLuint m_BoundTextures[BOUND_TEXTURE_UNITS] = {};
  bool m_ReportedProgramFailure = false;
  // Set once a stencil test is switched on; until then clears of depth take the stencil along.
  bool m_StencilUsed = false;
};
