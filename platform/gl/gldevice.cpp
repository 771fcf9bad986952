/*
 * Carries out Direct3D 9 device calls through an OpenGL context. State changes arrive in
 * StateChanged, which marks flags and counts serial numbers up; the next draw call runs
 * PrepareDraw, which sends the marked parts to OpenGL, then BindVertices, which aims the vertex
 * inputs, and then draws. The picture is made in an offscreen framebuffer with its top row first,
 * and Present copies it upside down into the window. The device remembers what it last bound and
 * set, so textures and buffers report their names before deleting them, and code that changes
 * blend, mask or scissor settings on its own calls ForgetAppliedStates afterwards.
 */
#include "gl/gldevice.h"

#include "core/log.h"
#include "gfx/pixelformat.h"
#include "gl/gleffect.h"
#include "gl/gltextures.h"

#include <algorithm>
#include <cstring>

namespace
{
// Starting sizes in bytes, 4,194,304 for vertices and 1,048,576 for indices. They are no upper
// limit: Stream enlarges a buffer when one upload does not fit into it.
constexpr UINT VERTEX_STREAM_SIZE = 4 << 20;
constexpr UINT INDEX_STREAM_SIZE = 1 << 20;

// D3DBLEND_ONE has no case of its own and comes out of the default, as does a factor with no case
// here.
GLenum BlendFactor(DWORD blend)
{
  switch (blend)
  {
  case D3DBLEND_ZERO:
    return GL_ZERO;
  case D3DBLEND_SRCCOLOR:
    return GL_SRC_COLOR;
  case D3DBLEND_INVSRCCOLOR:
    return GL_ONE_MINUS_SRC_COLOR;
  case D3DBLEND_SRCALPHA:
    return GL_SRC_ALPHA;
  case D3DBLEND_INVSRCALPHA:
    return GL_ONE_MINUS_SRC_ALPHA;
  case D3DBLEND_DESTALPHA:
    return GL_DST_ALPHA;
  case D3DBLEND_INVDESTALPHA:
    return GL_ONE_MINUS_DST_ALPHA;
  case D3DBLEND_DESTCOLOR:
    return GL_DST_COLOR;
  case D3DBLEND_INVDESTCOLOR:
    return GL_ONE_MINUS_DST_COLOR;
  default:
    return GL_ONE;
  }
}

// D3DCMP_ALWAYS is covered by the default, so a value outside the enumeration lets everything pass
// instead of hiding everything.
GLenum CompareFunction(DWORD function)
{
  switch (function)
  {
  case D3DCMP_NEVER:
    return GL_NEVER;
  case D3DCMP_LESS:
    return GL_LESS;
  case D3DCMP_EQUAL:
    return GL_EQUAL;
  case D3DCMP_LESSEQUAL:
    return GL_LEQUAL;
  case D3DCMP_GREATER:
    return GL_GREATER;
  case D3DCMP_NOTEQUAL:
    return GL_NOTEQUAL;
  case D3DCMP_GREATEREQUAL:
    return GL_GEQUAL;
  default:
    return GL_ALWAYS;
  }
}

// D3DTADDRESS_WRAP is covered by the default, together with modes that have no case here.
GLenum AddressMode(DWORD address)
{
  switch (address)
  {
  case D3DTADDRESS_MIRROR:
    return GL_MIRRORED_REPEAT;
  case D3DTADDRESS_CLAMP:
    return GL_CLAMP_TO_EDGE;
  case D3DTADDRESS_BORDER:
    return GL_CLAMP_TO_BORDER;
  default:
    return GL_REPEAT;
  }
}

// D3DPT_TRIANGLELIST is covered by the default.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
  switch (type)
  {
  case D3DPT_POINTLIST:
    return GL_POINTS;
  case D3DPT_LINELIST:
    return GL_LINES;
  case D3DPT_LINESTRIP:
    return GL_LINE_STRIP;
  case D3DPT_TRIANGLESTRIP:
    return GL_TRIANGLE_STRIP;
  case D3DPT_TRIANGLEFAN:
    return GL_TRIANGLE_FAN;
  default:
    return GL_TRIANGLES;
  }
}

void SetEnabled(GLenum capability, bool enabled)
{
  if (enabled)
    glEnable(capability);
  else
    glDisable(capability);
}

// A texture with two copies: the base class holds the bytes a caller locks, and the OpenGL texture
// is refreshed from them on unlock. It can outlive its device: Orphan gives up the OpenGL half
// while the context still exists, and from then on a null m_Owner keeps the other methods away
// from OpenGL.
class CGLTexture : public CTextureStorage
{
public:
  CGLTexture(CGLDevice* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
      : CTextureStorage(device, width, height, levels, usage, format, pool)
  {
    // The name must be made in this device's context, so Use comes before the first gl call.
    device->Use();
    // Upload writes to whatever texture is bound to GL_TEXTURE_2D, so it relies on MakeGLTexture
    // leaving the new one bound.
    m_Name = MakeGLTexture(GL_TEXTURE_2D, GetLevelCount(), format);
    // Storage is given to each level now, because the later uploads use glTexSubImage2D, which can
    // only fill a level that already exists.
    for (UINT level = 0; level < GetLevelCount(); ++level)
      Upload(level, true);
  }
  ~CGLTexture() override
  {
    if (m_Owner == nullptr)
      return;
    static_cast<CGLDevice*>(m_Owner)->Use();
    static_cast<CGLDevice*>(m_Owner)->TextureDeleted(m_Name);
    glDeleteTextures(1, &m_Name);
  }
  // There is no Use here, unlike in the destructor: the caller must have the context current, as
  // ~CGLDevice does by calling MakeCurrent before OrphanResources. The base class comes last
  // because m_Owner is still needed for TextureDeleted.
  void Orphan() override
  {
    static_cast<CGLDevice*>(m_Owner)->TextureDeleted(m_Name);
    glDeleteTextures(1, &m_Name);
    m_Name = 0;
    CTextureStorage::Orphan();
  }
  GLuint GetName() const { return m_Name; }

protected:
  // Sends the whole level again, however little of it was written. The binding is made on
  // TEXTURE_UPLOAD_UNIT and not noted in m_BoundTextures, so that unit has to stay outside the
  // ones PrepareDraw keeps track of.
  void Unlocked(UINT level) override
  {
    if (m_Owner == nullptr)
      return;
    static_cast<CGLDevice*>(m_Owner)->Use();
    glActiveTexture(TEXTURE_UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    Upload(level, false);
  }

private:
  // Needs this texture bound on the active unit. With allocate set the level gets its storage,
  // otherwise its contents are replaced in place at the same size.
  void Upload(UINT level, bool allocate)
  {
    const GLsizei width = static_cast<GLsizei>(LevelSide(m_Width, level));
    const GLsizei height = static_cast<GLsizei>(LevelSide(m_Height, level));
    // Describes the level's bytes in terms OpenGL takes. The object must live until the upload
    // call below has read its data.
    const SGLPixels pixels(m_Format, GetLevelBytes(level), static_cast<UINT>(width), static_cast<UINT>(height), 1);
    // Rows are stored without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The storage is GL_RGBA8 whatever the Direct3D format is; format and type tell OpenGL how to
    // convert from the source bytes.
    if (allocate)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, width, height, 0, pixels.format, pixels.type,
                   pixels.data);
    else
      glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width, height, pixels.format, pixels.type,
                      pixels.data);
  }

  // 0 once the texture is orphaned, which OpenGL reads as no texture.
  GLuint m_Name = 0;
};

// Writes of the whole buffer renew its storage, so a buffer the renderer still reads is never waited for.
template <class Storage, class Desc> class TGLBuffer : public Storage
{
public:
  TGLBuffer(CGLDevice* device, const Desc& desc) : Storage(device, desc)
  {
    device->Use();
    glGenBuffers(1, &m_Name);
    // GL_COPY_WRITE_BUFFER is a binding point no draw reads from. Uploading through it leaves
    // GL_ARRAY_BUFFER and the index buffer of the vertex array alone, so m_BoundIndices stays
    // true.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
    // Reads desc.Size bytes from the base class's copy, which therefore has to be of that size
    // already.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(desc.Size), this->GetBytes().data(), Usage());
  }
  ~TGLBuffer() override
  {
    if (this->m_Owner != nullptr)
    {
      static_cast<CGLDevice*>(this->m_Owner)->Use();
      static_cast<CGLDevice*>(this->m_Owner)->BufferDeleted(m_Name);
      glDeleteBuffers(1, &m_Name);
    }
  }
  // Same rules as for a texture: the context is current already, and the base class is called last
  // because m_Owner is used first.
  void Orphan() override
  {
    static_cast<CGLDevice*>(this->m_Owner)->BufferDeleted(m_Name);
    glDeleteBuffers(1, &m_Name);
    m_Name = 0;
    Storage::Orphan();
  }
  GLuint GetName() const { return m_Name; }

protected:
  // The range is half open. In a buffer of 1024 bytes, an unlock of 256 to 512 replaces 256 bytes
  // at offset 256, while 0 to 1024 takes the glBufferData path. An empty range, begin at or past
  // end, sends nothing.
  void Unlocked(UINT begin, UINT end) override
  {
    if (this->m_Owner == nullptr || begin >= end)
      return;
    static_cast<CGLDevice*>(this->m_Owner)->Use();
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
    const std::vector<uint8_t>& bytes = this->GetBytes();
    if (begin == 0 && end == bytes.size())
      glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), Usage());
    else
      glBufferSubData(GL_COPY_WRITE_BUFFER, begin, end - begin, bytes.data() + begin);
  }

private:
  // Only a hint to the driver about where to keep the storage; it does not limit what may be done
  // with the buffer.
  GLenum Usage() const { return (this->m_Desc.Usage & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }

  GLuint m_Name = 0;
};

using CGLVertexBuffer = TGLBuffer<CVertexBufferStorage, D3DVERTEXBUFFER_DESC>;
using CGLIndexBuffer = TGLBuffer<CIndexBufferStorage, D3DINDEXBUFFER_DESC>;

// Stands for the device's back buffer or its depth buffer and owns no OpenGL object. It holds just
// a description, so the pixels come from the device at the moment they are asked for.
class CGLSurface : public CSurfaceStorage
{
public:
  CGLSurface(CGLDevice* device, const D3DSURFACE_DESC& desc) : CSurfaceStorage(device, desc), m_Device(device) {}

protected:
  // The usage tells the two kinds apart: a depth surface lacks D3DUSAGE_RENDERTARGET and is
  // refused. m_Owner is tested first because m_Device keeps its old address after the device has
  // gone.
  bool ReadPixels(std::vector<uint32_t>& pixels) override
  {
    if (m_Owner == nullptr || (m_Desc.Usage & D3DUSAGE_RENDERTARGET) == 0)
      return false;
    m_Device->ReadBackBuffer(pixels);
    return true;
  }

private:
  CGLDevice* m_Device;
};
} // namespace

// Shared by all devices: the context last made current through MakeCurrent, or null after a device
// was destroyed.
CGLContext* CGLDevice::s_Current = nullptr;

// Makes no OpenGL call. Nothing can be drawn until Initialise has returned true.
CGLDevice::CGLDevice(CGLDirect3D* direct3d, UINT adapter, D3DDEVTYPE deviceType,
                     const D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<CGLContext> context, int maxAnisotropy)
    : CDeviceBase(direct3d, adapter, deviceType, parameters), m_Context(std::move(context)),
      m_MaxAnisotropy(maxAnisotropy)
{
}

// The order matters: the context is made current, the surviving resources give up their names, the
// device's own objects follow, and the context goes last since each deletion before it needs it.
// s_Current is cleared so that no other device takes the destroyed context for the current one.
CGLDevice::~CGLDevice()
{
  MakeCurrent();
  OrphanResources();
  // Points to a program held by m_Programs, so it is let go before the programs are destroyed.
  m_Program = nullptr;
  m_Programs.Clear();
  FreeFramebuffers();
  glDeleteSamplers(static_cast<GLsizei>(BOUND_TEXTURE_UNITS), m_Samplers);
  glDeleteBuffers(1, &m_VertexStream.name);
  glDeleteBuffers(1, &m_IndexStream.name);
  glDeleteVertexArrays(1, &m_VertexArray);
  m_Context.reset();
  s_Current = nullptr;
}

// Null goes back to the fixed-function pipeline. In that case no program is put in place here: the
// effect's stays current in OpenGL until PrepareDraw has looked up its successor. Setting the same
// program again costs nothing.
void CGLDevice::SetEffectProgram(CGLEffectProgram* program)
{
  Use();
  if (program == m_EffectProgram)
    return;
  m_EffectProgram = program;
  if (program != nullptr)
    glUseProgram(program->GetProgram());
  // The fixed-function program is made current again at the next draw without an effect.
  m_Program = nullptr;
  m_ProgramDirty = true;
}

// Does nothing unless the program is the one in use, so letting go of one effect does not disturb
// another that has been set since.
void CGLDevice::ClearEffectProgram(CGLEffectProgram* program)
{
  if (program == m_EffectProgram)
    SetEffectProgram(nullptr);
}

std::unique_ptr<CEffectBackEnd> CGLDevice::CreateEffectBackEnd() { return std::make_unique<CGLEffectBackEnd>(this); }

// Switches without looking at s_Current first, and then records the context there.
void CGLDevice::MakeCurrent()
{
  m_Context->MakeCurrent();
  s_Current = m_Context.get();
}

bool CGLDevice::Initialise(std::string& error)
{
  MakeCurrent();
  // OpenGL stores the attribute pointers and the index buffer binding in the bound vertex array.
  // This single one stays bound for the device's whole life, which is why BindVertices and the
  // draws can compare against what they set last.
  glGenVertexArrays(1, &m_VertexArray);
  glBindVertexArray(m_VertexArray);
  glGenSamplers(static_cast<GLsizei>(BOUND_TEXTURE_UNITS), m_Samplers);
  // Both start with nothing used. The storage made below is empty; Stream fills it from the front.
  m_VertexStream = {GL_ARRAY_BUFFER, 0, VERTEX_STREAM_SIZE, 0};
  m_IndexStream = {GL_ELEMENT_ARRAY_BUFFER, 0, INDEX_STREAM_SIZE, 0};
  for (SStreamBuffer* stream : {&m_VertexStream, &m_IndexStream})
  {
    glGenBuffers(1, &stream->name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, stream->name);
    glBufferData(GL_COPY_WRITE_BUFFER, stream->size, nullptr, GL_STREAM_DRAW);
  }
  // ApplyRenderStates picks the face to cull on the strength of this setting, so the two have to
  // change together.
  glFrontFace(GL_CCW);
  // Every interval but the immediate one waits for a single refresh, D3DPRESENT_INTERVAL_DEFAULT
  // included.
  m_Context->SetSwapInterval(m_Parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  return MakeFramebuffers(error);
}

// Works from m_Parameters, so these must hold the new size before the call. The old names must
// have been freed, since they are overwritten. On success the back buffer's framebuffer is left
// bound; on failure the names made so far stay in the members for FreeFramebuffers.
bool CGLDevice::MakeFramebuffers(std::string& error)
{
  const GLsizei width = static_cast<GLsizei>(m_Parameters.BackBufferWidth);
  const GLsizei height = static_cast<GLsizei>(m_Parameters.BackBufferHeight);
  // The enumeration's values from D3DMULTISAMPLE_2_SAMPLES on are the sample counts themselves, so
  // 4 samples give 4. D3DMULTISAMPLE_NONE (0) and D3DMULTISAMPLE_NONMASKABLE (1) give 0, which is
  // plain storage.
  const GLsizei samples = m_Parameters.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES
                              ? static_cast<GLsizei>(m_Parameters.MultiSampleType)
                              : 0;
  glGenFramebuffers(1, &m_Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
  glGenRenderbuffers(1, &m_ColourBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_ColourBuffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColourBuffer);
  if (m_Parameters.EnableAutoDepthStencil != 0)
  {
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    // Takes the same sample count as the colour buffer: a framebuffer whose attachments differ in
    // it is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
  {
    error = "the back buffer's framebuffer is incomplete";
    return false;
  }
  // glReadPixels cannot read a multisampled framebuffer, and a blit from one can neither scale nor
  // flip. A second buffer with one sample per pixel takes the resolved picture for both uses.
  if (samples > 0)
  {
    glGenFramebuffers(1, &m_ResolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFramebuffer);
    glGenRenderbuffers(1, &m_ResolveColourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ResolveColourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveColourBuffer);
    // Drawing goes to the multisampled framebuffer, not to the one just set up.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
  }
  // Storage that could not be allocated shows up as an OpenGL error, which the completeness check
  // above need not reveal.
  if (glGetError() != GL_NO_ERROR)
  {
    error = "the back buffer could not be made";
    return false;
  }
  return true;
}

// A null texture target means the back buffer. The viewport and the render states are sent again
// before the next draw, whichever target is chosen.
void CGLDevice::RenderTargetChanged()
{
  Use();
  CTextureLevelSurface* target = GetTextureTarget();
  if (target == nullptr)
  {
    // The texture framebuffer lets go of the last target, so that the texture can be deleted.
    if (m_TextureFramebuffer != 0)
    {
      glBindFramebuffer(GL_FRAMEBUFFER, m_TextureFramebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
  }
  else
  {
    // Made at the first texture target and then used for all of them by swapping the attachment.
    // It has no depth buffer, and without one OpenGL lets every fragment pass the depth test.
    if (m_TextureFramebuffer == 0)
      glGenFramebuffers(1, &m_TextureFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_TextureFramebuffer);
    // The cast relies on the target belonging to a texture that CreateTexture made.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           static_cast<CGLTexture*>(target->GetTexture())->GetName(),
                           static_cast<GLint>(target->GetLevel()));
  }
  m_ViewportDirty = true;
  ForgetAppliedStates();
}

// OpenGL ignores the name 0 when deleting, so buffers that were not made need no test. Zeroing the
// members matters afterwards: a zero m_ResolveFramebuffer means no multisampling, a zero
// m_DepthBuffer turns the depth test off, and a zero m_TextureFramebuffer has it made anew.
void CGLDevice::FreeFramebuffers()
{
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &m_TextureFramebuffer);
  m_TextureFramebuffer = 0;
  const GLuint framebuffers[2] = {m_Framebuffer, m_ResolveFramebuffer};
  const GLuint renderbuffers[3] = {m_ColourBuffer, m_DepthBuffer, m_ResolveColourBuffer};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  m_Framebuffer = m_ResolveFramebuffer = m_ColourBuffer = m_DepthBuffer = m_ResolveColourBuffer = 0;
}

// Returns a framebuffer that can be read, copying the samples together first if there are several.
// That copy changes the read and draw bindings, so callers bind what they need after this call.
// The scissor test would cut the copy, so they switch it off before.
GLuint CGLDevice::ResolvedFramebuffer()
{
  if (m_ResolveFramebuffer == 0)
    return m_Framebuffer;
  const GLint width = static_cast<GLint>(m_Parameters.BackBufferWidth);
  const GLint height = static_cast<GLint>(m_Parameters.BackBufferHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFramebuffer);
  // Source and destination are of equal size because a multisampled source allows nothing else.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return m_ResolveFramebuffer;
}

// OpenGL may give a freed name to the next texture. If the old name stayed in m_BoundTextures,
// PrepareDraw would take the new texture for bound and leave out the binding.
void CGLDevice::TextureDeleted(GLuint name)
{
  // Deleting a bound texture binds none in its place.
  for (GLuint& bound : m_BoundTextures)
    if (bound == name)
      bound = 0;
}

// Makes the next BindVertices and the next indexed draw bind again, since a new buffer may get the
// same name.
void CGLDevice::BufferDeleted(GLuint name)
{
  if (m_BoundBuffer == name)
  {
    m_BoundBuffer = 0;
    m_BoundOffset = ~0u;
  }
  // 0 alone would not do here, because it also stands for a draw without a second stream and would
  // match one. The offset ~0u makes the comparison in BindVertices fail, so inputs still aimed at
  // the deleted buffer are set afresh.
  if (m_BoundSecondBuffer == name)
  {
    m_BoundSecondBuffer = 0;
    m_BoundSecondOffset = ~0u;
  }
  if (m_BoundIndices == name)
    m_BoundIndices = 0;
}

// Fills pixels with one 0xAARRGGBB value each, so opaque red comes out as 0xFFFF0000, and resizes
// the vector to the back buffer.
void CGLDevice::ReadBackBuffer(std::vector<uint32_t>& pixels)
{
  Use();
  const GLsizei width = static_cast<GLsizei>(m_Parameters.BackBufferWidth);
  const GLsizei height = static_cast<GLsizei>(m_Parameters.BackBufferHeight);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // Has to come before ResolvedFramebuffer, whose copy obeys the scissor test.
  glDisable(GL_SCISSOR_TEST);
  const GLuint source = ResolvedFramebuffer();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The rows are stored top first, so they come out upright.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  // Binds the drawing target for reading and drawing again. The scissor test was changed without
  // m_Applied knowing, hence the call after it.
  glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
  ForgetAppliedStates();
}

// Refused while resources in the default pool are alive, as Direct3D 9 demands. After a failure at
// any point m_ResetNeeded stays set, Present answers D3DERR_DEVICELOST, and the caller may try
// again.
HRESULT CGLDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
  // Until a reset succeeds the device presents nothing and asks for one, as a driver's would.
  m_ResetNeeded = true;
  m_HoldsPresented = false;
  if (parameters == nullptr || HasDefaultPoolResources())
    return D3DERR_INVALIDCALL;
  Use();
  // The window's size is read after the switch, since entering or leaving full screen can change
  // it.
  m_Context->SetFullScreen(parameters->Windowed == 0, parameters->BackBufferWidth, parameters->BackBufferHeight);
  UINT windowWidth = 0, windowHeight = 0;
  m_Context->GetDrawableSize(windowWidth, windowHeight);
  ResolveBackBufferSize(*parameters, windowWidth, windowHeight);
  // The old buffers go before the new ones are made, because MakeFramebuffers overwrites their
  // names. ResetState comes in between so that the new parameters are in place for it.
  FreeFramebuffers();
  ResetState(*parameters);
  std::string error;
  if (!MakeFramebuffers(error))
  {
    KLOG(LOG_KERNEL_RELEASE) << "The OpenGL device could not be reset: " << error << std::endl;
    return D3DERR_NOTAVAILABLE;
  }
  m_Context->SetSwapInterval(parameters->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  m_ResetNeeded = false;
  // The states have been reset as a whole, so every part is sent again at the next draw. Raising
  // the serials does the same for the values held by programs that outlive the reset.
  m_ProgramDirty = m_TexturesDirty = m_SamplersDirty = m_ViewportDirty = true;
  ForgetAppliedStates();
  ++m_Serials.transforms;
  ++m_Serials.material;
  ++m_Serials.lights;
  ++m_Serials.colours;
  ++m_Serials.conventions;
  return D3D_OK;
}

// Not allowed between BeginScene and EndScene. The picture is copied, not handed over, so the back
// buffer still holds it afterwards and ReadFrontBuffer can return it.
HRESULT CGLDevice::Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion)
{
  Use();
  if (m_InScene)
    return D3DERR_INVALIDCALL;
  if (m_ResetNeeded)
    return D3DERR_DEVICELOST;
  UINT windowWidth = 0, windowHeight = 0;
  m_Context->GetDrawableSize(windowWidth, windowHeight);
  if (windowWidth == 0 || windowHeight == 0)
  {
    // No window to show it in: the frame counts as shown all the same.
    glFlush();
    m_HoldsPresented = true;
    return D3D_OK;
  }
  // Blits obey the scissor test, and both the resolve and the copy to the window must cover the
  // whole picture.
  glDisable(GL_SCISSOR_TEST);
  const GLint width = static_cast<GLint>(m_Parameters.BackBufferWidth);
  const GLint height = static_cast<GLint>(m_Parameters.BackBufferHeight);
  // Comes before the two bindings below because resolving changes both of them.
  const GLuint read = ResolvedFramebuffer();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The window's rows run from the bottom: the copy turns the picture over.
  const bool sameSize = static_cast<UINT>(width) == windowWidth && static_cast<UINT>(height) == windowHeight;
  // The destination runs from windowHeight down to 0, so the picture's row 0 lands at the window's
  // top edge. A back buffer of 800 by 600 in a window of 1600 by 1200 is stretched with linear
  // filtering; equal sizes are copied pixel for pixel.
  glBlitFramebuffer(0, 0, width, height, 0, static_cast<GLint>(windowHeight), static_cast<GLint>(windowWidth), 0,
                    GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  m_Context->SwapBuffers();
  glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
  ForgetAppliedStates();
  m_HoldsPresented = true;
  return D3D_OK;
}

// There is one swap chain with one back buffer, so other indices are refused. Each call makes a
// new surface object over the same buffer, and its reference belongs to the caller.
HRESULT CGLDevice::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface)
{
  if (swapChain != 0 || index != 0 || surface == nullptr)
    return D3DERR_INVALIDCALL;
  *surface = new CGLSurface(this, D3DSURFACE_DESC{D3DFMT_A8R8G8B8, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET,
                                                  D3DPOOL_DEFAULT, m_Parameters.MultiSampleType, 0,
                                                  m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight});
  return D3D_OK;
}

// The result is set to null before the parameters are looked at, so a caller told D3DERR_NOTFOUND
// does not hold a stale pointer.
HRESULT CGLDevice::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
  if (surface == nullptr)
    return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (m_Parameters.EnableAutoDepthStencil == 0)
    return D3DERR_NOTFOUND;
  *surface = new CGLSurface(this, D3DSURFACE_DESC{D3DFMT_D24S8, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                                                  D3DPOOL_DEFAULT, m_Parameters.MultiSampleType, 0,
                                                  m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight});
  return D3D_OK;
}

// The base class is given every ramp; the display gets just those for swap chain 0.
void CGLDevice::SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp)
{
  CDeviceBase::SetGammaRamp(swapChain, flags, ramp);
  // A display that keeps no ramp (Xvfb) draws without one.
  if (swapChain == 0 && ramp != nullptr)
  {
    Use();
    m_Context->SetGammaRamp(*ramp);
  }
}

HRESULT CGLDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                 IDirect3DTexture9** texture, HANDLE* shared)
{
  // Render targets are of one level of A8R8G8B8 in the default pool.
  const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
  // Depth textures are refused as well, so a depth buffer comes only from the device's own
  // parameters.
  if (texture == nullptr || (usage & D3DUSAGE_DEPTHSTENCIL) != 0 ||
      (target && (levels != 1 || format != D3DFMT_A8R8G8B8 || pool != D3DPOOL_DEFAULT)))
    return D3DERR_INVALIDCALL;
  // Its error code is passed on as it is, so callers can see what was wrong with the size, format
  // or pool.
  const HRESULT result = CTextureStorage::CheckTexture(width, height, format, pool);
  if (FAILED(result))
    return result;
  *texture = new CGLTexture(this, width, height, levels, usage, format, pool);
  m_TexturesDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                      HANDLE* shared)
{
  // Checked before the object exists, so a refused call leaves *buffer as it was.
  if (buffer == nullptr || length == 0)
    return D3DERR_INVALIDCALL;
  *buffer = new CGLVertexBuffer(this, D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool,
                                                           length, fvf});
  return D3D_OK;
}

HRESULT CGLDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                           IDirect3DVertexDeclaration9** declaration)
{
  // A negative count means that the list cannot be used.
  const int32_t count = CVertexDeclarationStorage::CountElements(elements);
  if (declaration == nullptr || count < 0)
    return D3DERR_INVALIDCALL;
  *declaration = new CVertexDeclarationStorage(this, elements, static_cast<UINT>(count));
  return D3D_OK;
}

HRESULT CGLDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     IDirect3DIndexBuffer9** buffer, HANDLE* shared)
{
  // A size of 0 marks a format that is not an index format.
  if (buffer == nullptr || length == 0 || IndexSize(format) == 0)
    return D3DERR_INVALIDCALL;
  *buffer = new CGLIndexBuffer(this, D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
  return D3D_OK;
}

// Scenes do not nest. Drawing is about to change the back buffer, so it no longer counts as the
// presented picture.
HRESULT CGLDevice::BeginScene()
{
  if (m_InScene)
    return D3DERR_INVALIDCALL;
  m_InScene = true;
  m_HoldsPresented = false;
  return D3D_OK;
}

// Reads the back buffer, which equals what was shown from Present until the next BeginScene, clear
// of the back buffer or reset. Outside that span the call fails.
HRESULT CGLDevice::ReadFrontBuffer(std::vector<uint32_t>& pixels)
{
  if (!m_HoldsPresented || m_ResetNeeded)
    return D3DERR_INVALIDCALL;
  ReadBackBuffer(pixels);
  return D3D_OK;
}

// Reads through a framebuffer of its own on the read binding, so the attachment of
// m_TextureFramebuffer stays as it is. The width and height must be those of the level. If the
// framebuffer is incomplete, pixels is left untouched.
HRESULT CGLDevice::ReadRenderTarget(const CTextureLevelSurface& level, UINT width, UINT height,
                                    std::vector<uint32_t>& pixels)
{
  Use();
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         static_cast<const CGLTexture*>(level.GetTexture())->GetName(),
                         static_cast<GLint>(level.GetLevel()));
  const bool readable = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (readable)
  {
    pixels.assign(static_cast<size_t>(width) * height, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A texture target is drawn with the back buffer's row order, so its rows come out top first too.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  }
  // The drawing target is bound for reading too before the temporary framebuffer is deleted.
  glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
  glDeleteFramebuffers(1, &framebuffer);
  return readable ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT CGLDevice::EndScene()
{
  if (!m_InScene)
    return D3DERR_INVALIDCALL;
  m_InScene = false;
  return D3D_OK;
}

// Direct3D limits a clear to the viewport, the scissor rectangle and the given rectangles, but
// OpenGL heeds only the scissor. The area is therefore worked out here and passed on as a scissor
// rectangle for each piece.
HRESULT CGLDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
  Use();
  // A count without rectangles, or rectangles without a count, is an error, and so is clearing
  // depth or stencil when the device has no such buffer.
  if ((count != 0) != (rects != nullptr) ||
      ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && m_Parameters.EnableAutoDepthStencil == 0))
    return D3DERR_INVALIDCALL;
  // Clearing a texture target leaves the presented picture in the back buffer intact.
  if (GetTextureTarget() == nullptr)
    m_HoldsPresented = false;
  const D3DVIEWPORT9& viewport = m_State.viewport;
  // Left, top, right and bottom edges. A viewport at X 100 of width 200 covers 100 to 300; with a
  // scissor from 150 to 400 the area becomes 150 to 300.
  RECT area{static_cast<int32_t>(viewport.X), static_cast<int32_t>(viewport.Y),
            static_cast<int32_t>(viewport.X + viewport.Width), static_cast<int32_t>(viewport.Y + viewport.Height)};
  if (m_State.renderStates[D3DRS_SCISSORTESTENABLE] != 0)
  {
    const RECT& scissor = m_State.scissor;
    area = {std::max(area.left, scissor.left), std::max(area.top, scissor.top), std::min(area.right, scissor.right),
            std::min(area.bottom, scissor.bottom)};
  }
  GLbitfield bits = 0;
  if ((flags & D3DCLEAR_TARGET) != 0)
  {
    bits |= GL_COLOR_BUFFER_BIT;
    // glClear obeys the write masks, so each buffer's mask is opened before its clear, whatever
    // the render states say. ForgetAppliedStates at the end has the wanted masks set again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF0000 gives red
    // 1.0 and alpha 128/255, about 0.5.
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
  }
  if ((flags & D3DCLEAR_ZBUFFER) != 0)
  {
    bits |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
  }
  // Depth alone would be a masked clear, much slower than one of depth and stencil together: while no
  // stencil test has ever been on, nothing reads the stencil values, so they are cleared with the depth.
  if ((flags & D3DCLEAR_STENCIL) != 0 || ((flags & D3DCLEAR_ZBUFFER) != 0 && !m_StencilUsed))
  {
    bits |= GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
  }
  // No rectangles means one piece, the whole area.
  const DWORD pieces = count == 0 ? 1 : count;
  for (DWORD i = 0; i < pieces; ++i)
  {
    RECT piece = area;
    if (count != 0)
      piece = {std::max(area.left, rects[i].x1), std::max(area.top, rects[i].y1), std::min(area.right, rects[i].x2),
               std::min(area.bottom, rects[i].y2)};
    // Rectangles that miss the area come out empty or inside out; glScissor would reject a
    // negative size.
    if (piece.right <= piece.left || piece.bottom <= piece.top)
      continue;
    // A clear of the whole target goes without the scissor test: renderers clear that much fastest.
    const bool whole = piece.left <= 0 && piece.top <= 0 &&
                       piece.right >= static_cast<int32_t>(m_Parameters.BackBufferWidth) &&
                       piece.bottom >= static_cast<int32_t>(m_Parameters.BackBufferHeight);
    SetEnabled(GL_SCISSOR_TEST, !whole);
    // OpenGL counts rows from the bottom, but row 0 of these framebuffers is the picture's top
    // row, so the top edge goes in as it is.
    glScissor(piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top);
    glClear(bits);
  }
  ForgetAppliedStates();
  return D3D_OK;
}

// Makes no OpenGL call, so a state set many times between two draws is sent at most once. A flag
// stands for context state or the choice of program; a serial stands for values the programs take
// in, so that each can tell whether its own are out of date.
void CGLDevice::StateChanged(EState state, DWORD index)
{
  switch (state)
  {
  case EState::Render:
    switch (index)
    {
    // The alpha test reaches the programs as values along with the conventions, so a change needs
    // no other program.
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_ALPHAREF:
      ++m_Serials.conventions;
      break;
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_AMBIENT:
      ++m_Serials.colours;
      break;
    // Once set, m_StencilUsed stays set even when the stencil test goes off again. Clear relies on
    // it: from then on the buffer may hold values that a clear of depth alone must not wipe.
    case D3DRS_STENCILENABLE:
    case D3DRS_TWOSIDEDSTENCILMODE:
      m_StencilUsed = m_StencilUsed || m_State.renderStates[index] != 0;
      m_RenderStatesDirty = true;
      break;
    // These decide which fixed-function program is needed, so the next draw looks one up.
    case D3DRS_LIGHTING:
    case D3DRS_SPECULARENABLE:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_LOCALVIEWER:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
    case D3DRS_VERTEXBLEND:
    case D3DRS_INDEXEDVERTEXBLENDENABLE:
      m_ProgramDirty = true;
      break;
    default:
      m_RenderStatesDirty = true;
      break;
    }
    break;
  case EState::Stage:
    m_ProgramDirty = true;
    break;
  case EState::Sampler:
    m_SamplersDirty = true;
    break;
  case EState::Transform:
    ++m_Serials.transforms;
    break;
  // The conventions handed to the programs are renewed along with the viewport.
  case EState::Viewport:
    m_ViewportDirty = true;
    ++m_Serials.conventions;
    break;
  case EState::Material:
    ++m_Serials.material;
    break;
  // Both the light's values and the choice of program can depend on it.
  case EState::Light:
    ++m_Serials.lights;
    m_ProgramDirty = true;
    break;
  case EState::Scissor:
    m_RenderStatesDirty = true;
    break;
  // Whether a stage has a texture is part of the program's key, as PrepareDraw builds it.
  case EState::Texture:
    m_TexturesDirty = true;
    m_ProgramDirty = true;
    break;
  case EState::Vertices:
    m_ProgramDirty = true;
    break;
  // Nothing to mark: the indexed draws compare the buffer with m_BoundIndices themselves.
  case EState::Indices:
    break;
  }
}

// Translates the render states into a full set of wanted OpenGL settings, then sends those that
// differ from m_Applied.
void CGLDevice::ApplyRenderStates()
{
  const DWORD* rs = m_State.renderStates;
  SAppliedStates wanted;
  wanted.blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
  wanted.sourceBlend = BlendFactor(rs[D3DRS_SRCBLEND]);
  wanted.destinationBlend = BlendFactor(rs[D3DRS_DESTBLEND]);
  // Without a depth buffer the test is off, whatever the render state asks for.
  wanted.depthTest = rs[D3DRS_ZENABLE] != D3DZB_FALSE && m_DepthBuffer != 0;
  wanted.depthFunction = CompareFunction(rs[D3DRS_ZFUNC]);
  wanted.depthWrite = rs[D3DRS_ZWRITEENABLE] != 0;
  // Rows are stored upside down for OpenGL, which turns the device's clockwise into its counter-clockwise.
  wanted.cull = rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW;
  // D3DCULL_CW drops the faces that are counter-clockwise to OpenGL, and glFrontFace(GL_CCW) makes
  // those the front ones. With D3DCULL_NONE the face chosen here has no effect because culling is
  // off.
  wanted.cullFace = rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK;
  const DWORD fill = rs[D3DRS_FILLMODE];
  wanted.polygonMode = fill == D3DFILL_WIREFRAME ? GL_LINE : fill == D3DFILL_POINT ? GL_POINT : GL_FILL;
  wanted.colourMask = rs[D3DRS_COLORWRITEENABLE] & 0xF;
  wanted.scissorTest = rs[D3DRS_SCISSORTESTENABLE] != 0;
  const RECT& scissor = m_State.scissor;
  wanted.scissor[0] = scissor.left;
  wanted.scissor[1] = scissor.top;
  // glScissor rejects negative sizes. A rectangle from 50 to 40 becomes one of width 0, through
  // which nothing is drawn.
  wanted.scissor[2] = std::max(0, scissor.right - scissor.left);
  wanted.scissor[3] = std::max(0, scissor.bottom - scissor.top);

  // Only what differs from the context's state goes out: draws of 2D objects set states one at a time.
  const SAppliedStates& had = m_Applied;
  // When the context's state is unknown, m_Applied says nothing useful and every setting is sent.
  const bool all = !m_AppliedKnown;
  if (all || wanted.blend != had.blend)
    SetEnabled(GL_BLEND, wanted.blend);
  if (all || wanted.sourceBlend != had.sourceBlend || wanted.destinationBlend != had.destinationBlend)
    glBlendFunc(wanted.sourceBlend, wanted.destinationBlend);
  if (all || wanted.depthTest != had.depthTest)
    SetEnabled(GL_DEPTH_TEST, wanted.depthTest);
  if (all || wanted.depthFunction != had.depthFunction)
    glDepthFunc(wanted.depthFunction);
  if (all || wanted.depthWrite != had.depthWrite)
    glDepthMask(wanted.depthWrite ? GL_TRUE : GL_FALSE);
  if (all || wanted.cull != had.cull)
    SetEnabled(GL_CULL_FACE, wanted.cull);
  if (all || wanted.cullFace != had.cullFace)
    glCullFace(wanted.cullFace);
  if (all || wanted.polygonMode != had.polygonMode)
    glPolygonMode(GL_FRONT_AND_BACK, wanted.polygonMode);
  if (all || wanted.colourMask != had.colourMask)
  {
    const DWORD mask = wanted.colourMask;
    // The bits are red 1, green 2, blue 4 and alpha 8, so a mask of 7 writes colour and keeps the
    // stored alpha.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
  }
  if (all || wanted.scissorTest != had.scissorTest)
    SetEnabled(GL_SCISSOR_TEST, wanted.scissorTest);
  if (all || !std::equal(std::begin(wanted.scissor), std::end(wanted.scissor), std::begin(had.scissor)))
    glScissor(wanted.scissor[0], wanted.scissor[1], wanted.scissor[2], wanted.scissor[3]);
  // Must follow the comparisons, since had refers to m_Applied itself.
  m_Applied = wanted;
  m_AppliedKnown = true;
}

// For use after OpenGL settings were changed without going through ApplyRenderStates. Both flags
// are needed: the first makes the next draw apply the states at all, the second makes it send
// those that look unchanged.
void CGLDevice::ForgetAppliedStates()
{
  m_RenderStatesDirty = true;
  m_AppliedKnown = false;
}

// Brings the context up to date with the device state before a draw. False means that no program
// could be built; the draw calls then skip the draw and still report success.
bool CGLDevice::PrepareDraw(bool points)
{
  Use();
  if (points && !m_PointSizeEnabled)
  {
    // Points take their size from the program, as the point render states give it.
    glEnable(GL_PROGRAM_POINT_SIZE);
    m_PointSizeEnabled = true;
  }
  // Points use a different fixed-function program from lines and triangles, so changing between
  // them calls for a new lookup.
  if (points != m_ProgramPoints)
  {
    m_ProgramPoints = points;
    m_ProgramDirty = true;
  }
  if (m_RenderStatesDirty)
  {
    ApplyRenderStates();
    m_RenderStatesDirty = false;
  }
  if (m_ViewportDirty)
  {
    const D3DVIEWPORT9& viewport = m_State.viewport;
    glViewport(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y), static_cast<GLsizei>(viewport.Width),
               static_cast<GLsizei>(viewport.Height));
    glDepthRange(viewport.MinZ, viewport.MaxZ);
    m_ViewportDirty = false;
  }
  if (m_TexturesDirty)
  {
    // The units are compared with m_BoundTextures one by one, so a changed texture on one stage
    // leaves the other bindings alone.
    for (DWORD stage = 0; stage < BOUND_TEXTURE_UNITS; ++stage)
    {
      // The stages sample 2D textures: a cube or volume texture bound to one is drawn as none.
      const CGLTexture* texture = dynamic_cast<const CGLTexture*>(GetStageTexture(stage));
      const GLuint name = texture != nullptr ? texture->GetName() : 0;
      // Binding again what a unit holds still makes the renderer take on new fragment state.
      if (name == m_BoundTextures[stage])
        continue;
      glActiveTexture(GL_TEXTURE0 + stage);
      glBindTexture(GL_TEXTURE_2D, name);
      m_BoundTextures[stage] = name;
    }
    m_TexturesDirty = false;
  }
  if (m_SamplersDirty)
  {
    for (DWORD stage = 0; stage < BOUND_TEXTURE_UNITS; ++stage)
    {
      // Direct3D keeps sampling states with the stage, not the texture. A sampler object per unit
      // does the same, and while bound it overrides the texture's own parameters.
      const DWORD* ss = m_State.samplerStates[stage];
      const GLuint sampler = m_Samplers[stage];
      // Direct3D names anisotropy as a filter; OpenGL takes it as a number on top of linear
      // filtering. So it counts as linear below, and the number is set apart.
      const bool anisotropic = ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || ss[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
      const bool linearMin = ss[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR || ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC;
      // OpenGL joins the filter within a level and the one between levels in one value: linear
      // with a point mip filter gives GL_LINEAR_MIPMAP_NEAREST. Without a mip filter the plain
      // value stays, and only the base level is sampled.
      GLenum minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
      if (ss[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      else if (ss[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR || ss[D3DSAMP_MIPFILTER] == D3DTEXF_ANISOTROPIC)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(ss[D3DSAMP_ADDRESSU])));
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(ss[D3DSAMP_ADDRESSV])));
      const D3DCOLOR border = ss[D3DSAMP_BORDERCOLOR];
      const GLfloat borderColour[4] = {static_cast<float>((border >> 16) & 0xFF) / 255.0f,
                                       static_cast<float>((border >> 8) & 0xFF) / 255.0f,
                                       static_cast<float>(border & 0xFF) / 255.0f,
                                       static_cast<float>(border >> 24) / 255.0f};
      glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColour);
      // Kept between 1 and what the device allows: a request for 16 on a device with 8 gives 8.
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not permit.
      const DWORD anisotropy = anisotropic ? std::clamp<DWORD>(ss[D3DSAMP_MAXANISOTROPY], 1,
                                                               static_cast<DWORD>(std::max(1, m_MaxAnisotropy)))
                                           : 1;
      // Set only when it changes: 1 is OpenGL's own default.
      if (m_MaxAnisotropy > 0 && anisotropy != m_SamplerAnisotropy[stage])
      {
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, static_cast<float>(anisotropy));
        m_SamplerAnisotropy[stage] = anisotropy;
      }
      glBindSampler(stage, sampler);
    }
    m_SamplersDirty = false;
  }
  // SetEffectProgram has already made this program current. m_ProgramDirty is left as it is, so
  // the fixed-function lookup still happens once the effect is gone.
  if (m_EffectProgram != nullptr)
  {
    m_EffectProgram->UploadConventions(m_State, m_Serials.conventions);
    return true;
  }
  if (m_ProgramDirty || m_Program == nullptr)
  {
    bool textured[FIXED_FUNCTION_STAGES];
    // The same cast as for the bindings above, so a stage whose cube or volume texture is not
    // bound also gets a program that does not sample it.
    for (DWORD stage = 0; stage < FIXED_FUNCTION_STAGES; ++stage)
      textured[stage] = dynamic_cast<const CGLTexture*>(GetStageTexture(stage)) != nullptr;
    std::string log;
    CFixedFunctionProgram* program = m_Programs.Get(SFixedFunctionKey::Make(m_State, textured, m_ProgramPoints), log);
    if (program == nullptr)
    {
      // Reported once for the device. m_ProgramDirty stays set, so each later draw tries again and
      // would otherwise repeat the message.
      if (!m_ReportedProgramFailure)
        KLOG(LOG_KERNEL_RELEASE) << "A fixed-function program failed to build: " << log << std::endl;
      m_ReportedProgramFailure = true;
      return false;
    }
    // m_Program is null after an effect was set, so glUseProgram is then called even if the lookup
    // finds the program used before it.
    if (program != m_Program)
      glUseProgram(program->GetProgram());
    m_Program = program;
    m_ProgramDirty = false;
  }
  m_Program->Upload(m_State, m_Serials);
  return true;
}

// The vertex format and the declaration compete, and the one set last wins; m_DeclarationLast
// records that for BindVertices.
HRESULT CGLDevice::SetFVF(DWORD fvf)
{
  m_DeclarationLast = false;
  return CDeviceBase::SetFVF(fvf);
}

// Copies the elements, so that BindVertices can walk them without asking the declaration again. A
// null declaration leaves the list empty, and BindVertices then falls back on the vertex format.
HRESULT CGLDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
  const HRESULT result = CDeviceBase::SetVertexDeclaration(declaration);
  m_DeclarationLast = true;
  m_DeclarationElements.clear();
  UINT count = 0;
  // The first call asks for the number of elements, the second fills the array made to that size.
  if (declaration != nullptr && SUCCEEDED(declaration->GetDeclaration(nullptr, &count)) && count > 0)
  {
    m_DeclarationElements.resize(count);
    declaration->GetDeclaration(m_DeclarationElements.data(), &count);
  }
  return result;
}

namespace
{
// The arguments of glVertexAttribPointer that depend on the element type alone.
struct SAttributeFormat
{
  // The number of components, or GL_BGRA, which OpenGL accepts in its place for four bytes with
  // blue first.
  GLint size;
  GLenum type;
  // When true, integers are scaled to the range of fractions: an unsigned byte of 255 arrives as
  // 1.0 rather than 255.0.
  GLboolean normalised;
};

// The declaration type as a vertex input; size 0 for a type the inputs cannot take.
SAttributeFormat AttributeFormat(BYTE type)
{
  switch (type)
  {
  case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
  case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
  case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
  case D3DDECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE};
  // Packed A8R8G8B8: bytes blue, green, red, alpha.
  case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
  case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
  case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
  case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
  case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
  case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
  case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
  case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
  case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
  case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
  case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
  default: return {0, GL_FLOAT, GL_FALSE};
  }
}

// The input an element feeds, or -1: positions, normals, two colours, eight texture sets, blend weights and
// blend indices.
int32_t AttributeLocation(const D3DVERTEXELEMENT9& element)
{
  switch (element.Usage)
  {
  case D3DDECLUSAGE_POSITION: return element.UsageIndex == 0 ? ATTRIBUTE_POSITION : -1;
  case D3DDECLUSAGE_NORMAL: return element.UsageIndex == 0 ? ATTRIBUTE_NORMAL : -1;
  // The second colour goes to the location right after ATTRIBUTE_DIFFUSE, so the two locations
  // must stay neighbours. The eight texture sets count up from ATTRIBUTE_TEXCOORD0 in the same
  // way.
  case D3DDECLUSAGE_COLOR: return element.UsageIndex < 2 ? ATTRIBUTE_DIFFUSE + element.UsageIndex : -1;
  case D3DDECLUSAGE_TEXCOORD: return element.UsageIndex < 8 ? ATTRIBUTE_TEXCOORD0 + element.UsageIndex : -1;
  case D3DDECLUSAGE_BLENDWEIGHT: return element.UsageIndex == 0 ? int32_t{ATTRIBUTE_BLENDWEIGHT} : -1;
  case D3DDECLUSAGE_BLENDINDICES: return element.UsageIndex == 0 ? int32_t{ATTRIBUTE_BLENDINDICES} : -1;
  default: return -1;
  }
}
} // namespace

// Aims the vertex inputs at the buffers, by the declaration if one was set last, otherwise by the
// vertex format. A divider other than 0 makes stream 1 advance by instances.
void CGLDevice::BindVertices(GLuint buffer, UINT offset, UINT stride, UINT divider)
{
  // A reset takes the declaration away.
  IDirect3DVertexDeclaration9* declaration = nullptr;
  // The reference is given back at once because the pointer is merely compared below; the elements
  // come from m_DeclarationElements.
  if (m_DeclarationLast && SUCCEEDED(GetVertexDeclaration(&declaration)) && declaration != nullptr)
    declaration->Release();
  // A vertex format describes one stream, so the second stream counts only with a declaration.
  CResourceLink* secondLink = declaration != nullptr ? GetSecondStream() : nullptr;
  const GLuint second = secondLink != nullptr ? static_cast<CGLVertexBuffer*>(secondLink)->GetName() : 0;
  const UINT secondOffset = m_State.secondStreamOffset;
  const UINT secondStride = m_State.secondStreamStride;
  // Draws that share buffers and layout end here. Whatever influences the pointers has to be both
  // compared here and recorded below, or a draw would go on with the inputs of the one before.
  if (buffer == m_BoundBuffer && offset == m_BoundOffset && stride == m_BoundStride && m_State.fvf == m_BoundFVF &&
      declaration == m_BoundDeclaration && second == m_BoundSecondBuffer && secondOffset == m_BoundSecondOffset &&
      secondStride == m_BoundSecondStride && divider == m_BoundDivider)
    return;
  // glVertexAttribPointer notes the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
  // the binding has to come first.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  auto pointer = [&](UINT base, UINT at) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(base + at)); };
  m_BoundBuffer = buffer;
  m_BoundOffset = offset;
  m_BoundStride = stride;
  m_BoundFVF = m_State.fvf;
  m_BoundDeclaration = declaration;
  m_BoundSecondBuffer = second;
  m_BoundSecondOffset = secondOffset;
  m_BoundSecondStride = secondStride;
  m_BoundDivider = divider;
  if (declaration != nullptr)
  {
    // Streams 0 and 1; an element of stream 1 without its buffer feeds nothing.
    bool fed[ATTRIBUTE_COUNT] = {};
    for (const D3DVERTEXELEMENT9& element : m_DeclarationElements)
    {
      const int32_t location = AttributeLocation(element);
      const SAttributeFormat format = AttributeFormat(element.Type);
      const bool first = element.Stream == 0;
      // Skips elements of other streams, unknown usages and unusable types. If two elements feed
      // the same input, the first one wins. An end marker in the list drops out here too, as its
      // stream is 0xFF.
      if ((!first && (element.Stream != 1 || second == 0)) || location < 0 || format.size == 0 || fed[location])
        continue;
      fed[location] = true;
      glBindBuffer(GL_ARRAY_BUFFER, first ? buffer : second);
      glEnableVertexAttribArray(static_cast<GLuint>(location));
      glVertexAttribPointer(static_cast<GLuint>(location), format.size, format.type, format.normalised,
                            static_cast<GLsizei>(first ? stride : secondStride),
                            pointer(first ? offset : secondOffset, element.Offset));
      // Stream 0 advances with each vertex; stream 1 moves on by one entry after divider
      // instances. While no divider is in play the calls are left out.
      if (m_DividersSet || divider != 0)
        glVertexAttribDivisor(static_cast<GLuint>(location), first ? 0 : divider);
    }
    m_DividersSet = divider != 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // An input left enabled would go on reading through its old pointer, maybe from a buffer that
    // has since been deleted.
    for (GLuint location = 0; location < std::size(fed); ++location)
      if (!fed[location])
        glDisableVertexAttribArray(location);
    return;
  }
  // Dividers left over from an instanced draw would make these inputs advance by instance instead
  // of by vertex.
  if (m_DividersSet)
  {
    for (GLuint location = 0; location < ATTRIBUTE_COUNT; ++location)
      glVertexAttribDivisor(location, 0);
    m_DividersSet = false;
  }
  const SVertexLayout layout = DescribeVertexFormat(m_State.fvf);
  // A negative offset means that the format lacks this part. Its input is switched off, and the
  // program reads a constant value there.
  auto part = [&](GLuint location, int32_t at, GLint size, GLenum type, GLboolean normalised) {
    if (at < 0)
    {
      glDisableVertexAttribArray(location);
      return;
    }
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalised, static_cast<GLsizei>(stride),
                          pointer(offset, static_cast<UINT>(at)));
  };
  part(ATTRIBUTE_POSITION, layout.position, 3, GL_FLOAT, GL_FALSE);
  part(ATTRIBUTE_NORMAL, layout.normal, 3, GL_FLOAT, GL_FALSE);
  // Colours are packed A8R8G8B8: bytes blue, green, red, alpha.
  part(ATTRIBUTE_DIFFUSE, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
  part(ATTRIBUTE_SPECULAR, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
  // Goes through all eight sets, not just those present, so that sets used by an earlier format
  // are switched off.
  for (UINT set = 0; set < 8; ++set)
    part(ATTRIBUTE_TEXCOORD0 + set, set < layout.textureSets ? layout.texture[set] : -1, 2, GL_FLOAT, GL_FALSE);
  // The weights as floats, the index bytes as the numbers 0 to 255.
  const SBlendLayout blend = DescribeBlendLayout(m_State.fvf);
  part(ATTRIBUTE_BLENDWEIGHT, blend.weightOffset, static_cast<GLint>(std::max<UINT>(blend.weights, 1)), GL_FLOAT,
       GL_FALSE);
  part(ATTRIBUTE_BLENDINDICES, blend.indexOffset, 4, GL_UNSIGNED_BYTE, GL_FALSE);
}

// Appends data to the buffer and returns the byte offset where it starts, a multiple of align. The
// callers pass the vertex or index size, which must not be 0, so the offset can be turned into a
// whole number of vertices.
UINT CGLDevice::Stream(SStreamBuffer& buffer, const void* data, UINT size, UINT align)
{
  // Rounds up by division, so the size need not be a power of two: with 100 bytes used and
  // vertices of 24, (100 + 23) / 24 is 5 and the offset is 120.
  UINT offset = (buffer.used + align - 1) / align * align;
  // An upload larger than the buffer also enlarges it for good: 6 MB sent to the 4 MB vertex
  // buffer leaves one of 6 MB.
  if (offset + size > buffer.size)
  {
    // Fresh storage: what is still to be drawn from the old keeps it alive.
    buffer.size = std::max(buffer.size, size);
    // The buffer keeps its name, so the pointers BindVertices has set go on to apply to the new
    // storage.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.name);
    glBufferData(GL_COPY_WRITE_BUFFER, buffer.size, nullptr, GL_STREAM_DRAW);
    offset = 0;
  }
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.name);
  // Unsynchronized means that OpenGL does not wait for earlier draws. This works because a range
  // is written once per storage: uploads move forward, and starting over at 0 happens only with
  // fresh storage.
  void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, size,
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  // Mapping can fail; the data then goes through the slower copying call, to the same place.
  if (target != nullptr)
  {
    std::memcpy(target, data, size);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
  }
  else
    glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, data);
  buffer.used = offset + size;
  return offset;
}

// Wrong arguments are reported before anything is sent to OpenGL. A draw of no primitives succeeds
// and does nothing.
HRESULT CGLDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
  const HRESULT checked = CheckDraw(type, primitiveCount);
  CResourceLink* stream = GetStream();
  if (FAILED(checked) || stream == nullptr)
    return D3DERR_INVALIDCALL;
  if (primitiveCount == 0 || !PrepareDraw(type == D3DPT_POINTLIST))
    return D3D_OK;
  // A stream set with stride 0 takes the vertex size from the vertex format.
  const UINT stride = m_State.streamStride != 0 ? m_State.streamStride : DescribeVertexFormat(m_State.fvf).stride;
  BindVertices(static_cast<CGLVertexBuffer*>(stream)->GetName(), m_State.streamOffset, stride);
  // Direct3D counts primitives and OpenGL counts vertices: 10 triangles are 30 vertices as a list
  // and 12 as a strip.
  glDrawArrays(PrimitiveMode(type), static_cast<GLint>(startVertex),
               static_cast<GLsizei>(VertexCountOf(type, primitiveCount)));
  return D3D_OK;
}

HRESULT CGLDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, UINT minIndex, UINT vertexCount,
                                        UINT startIndex, UINT primitiveCount)
{
  const HRESULT checked = CheckDraw(type, primitiveCount);
  CResourceLink* stream = GetStream();
  CResourceLink* indices = GetIndexBuffer();
  if (FAILED(checked) || stream == nullptr || indices == nullptr)
    return D3DERR_INVALIDCALL;
  if (primitiveCount == 0 || !PrepareDraw(type == D3DPT_POINTLIST))
    return D3D_OK;
  const UINT stride = m_State.streamStride != 0 ? m_State.streamStride : DescribeVertexFormat(m_State.fvf).stride;
  BindVertices(static_cast<CGLVertexBuffer*>(stream)->GetName(), m_State.streamOffset, stride, GetInstanceDivider());
  auto* indexBuffer = static_cast<CGLIndexBuffer*>(indices);
  // The index buffer binding belongs to the vertex array, which stays bound, so the binding of the
  // last indexed draw still holds.
  if (m_BoundIndices != indexBuffer->GetName())
  {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->GetName());
    m_BoundIndices = indexBuffer->GetName();
  }
  const UINT size = IndexSize(indexBuffer->GetFormat());
  const GLenum indexType = size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  // With an index buffer bound, OpenGL takes this pointer as a byte offset into it: start index
  // 300 of two-byte indices becomes 600.
  const auto* first = reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * size);
  const auto count = static_cast<GLsizei>(VertexCountOf(type, primitiveCount));
  const UINT instances = GetInstanceCount();
  if (instances > 1 || GetInstanceDivider() != 0)
    glDrawElementsInstancedBaseVertex(PrimitiveMode(type), count, indexType, first, static_cast<GLsizei>(instances),
                                      baseVertex);
  else
    glDrawElementsBaseVertex(PrimitiveMode(type), count, indexType, first, baseVertex);
  return D3D_OK;
}

// Draws from the caller's memory by copying the vertices into m_VertexStream first, so the memory
// can be reused as soon as the call returns.
HRESULT CGLDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
  const HRESULT checked = CheckDraw(type, primitiveCount);
  if (FAILED(checked) || vertices == nullptr || stride == 0)
    return D3DERR_INVALIDCALL;
  if (primitiveCount == 0 || !PrepareDraw(type == D3DPT_POINTLIST))
    return D3D_OK;
  const UINT count = VertexCountOf(type, primitiveCount);
  const UINT offset = Stream(m_VertexStream, vertices, count * stride, stride);
  // The inputs are aimed at the buffer's start, and the draw picks its place by the first vertex:
  // offset 120 with a stride of 24 is vertex 5. Draws in a row with one format and stride thus
  // need no new pointers.
  BindVertices(m_VertexStream.name, 0, stride);
  glDrawArrays(PrimitiveMode(type), static_cast<GLint>(offset / stride), static_cast<GLsizei>(count));
  return D3D_OK;
}

HRESULT CGLDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                          const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride)
{
  const HRESULT checked = CheckDraw(type, primitiveCount);
  const UINT size = IndexSize(indexFormat);
  if (FAILED(checked) || vertices == nullptr || indices == nullptr || size == 0 || stride == 0)
    return D3DERR_INVALIDCALL;
  if (primitiveCount == 0 || !PrepareDraw(type == D3DPT_POINTLIST))
    return D3D_OK;
  const UINT count = VertexCountOf(type, primitiveCount);
  // Indices count from the start of the caller's vertices, so the unused ones before minIndex are
  // copied too: with minIndex 10 and 20 vertices, 30 are sent.
  const UINT vertexOffset = Stream(m_VertexStream, vertices, (minIndex + vertexCount) * stride, stride);
  const UINT indexOffset = Stream(m_IndexStream, indices, count * size, size);
  BindVertices(m_VertexStream.name, 0, stride);
  // m_BoundIndices is shared with DrawIndexedPrimitive, so a change between the two kinds of draw
  // is noticed here.
  if (m_BoundIndices != m_IndexStream.name)
  {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexStream.name);
    m_BoundIndices = m_IndexStream.name;
  }
  // The base vertex is added to each index, which moves the caller's numbering to where Stream put
  // the vertices; the indices themselves are copied unchanged.
  glDrawElementsBaseVertex(PrimitiveMode(type), static_cast<GLsizei>(count),
                           size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(indexOffset)),
                           static_cast<GLint>(vertexOffset / stride));
  return D3D_OK;
}
