// The graphics object's strips made from point lists, the debug strips it draws itself, and the camera
// constants of effects.
#include "scene/graphics.h"

#include "gfx/effect.h"
#include "scene/camera.h"
#include "scene/renderview.h"

#include <cstring>
#include <limits>

namespace
{
// The flags fix the order in memory: position, normal, diffuse colour, coordinates. The writers
// below must follow it. Position and normal take 12 bytes each, the colour 4 and a coordinate pair
// 8.
constexpr DWORD FORMAT_COLOURED = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;
constexpr DWORD FORMAT_TEXTURED = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD FORMAT_COLOURED_TEXTURED = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The coordinates are written but not declared.
constexpr DWORD FORMAT_UNDECLARED_COORDINATES = D3DFVF_XYZ | D3DFVF_NORMAL;

// Writes one vertex field after another.
class CVertexWriter
{
public:
  // Points into a locked buffer that it does not own, and checks no bounds: the fields written for
  // a vertex must add up to no more than its stride.
  explicit CVertexWriter(uint8_t* at) : m_At(at) {}
  // Relies on x, y and z lying next to each other as three floats.
  void Vector(const Vector3& v) { Floats(&v.x, 3); }
  void Floats(const float* values, size_t count)
  {
    // Copied as bytes, so the target needs no particular alignment or type.
    std::memcpy(m_At, values, count * sizeof(float));
    m_At += count * sizeof(float);
  }
  void Colour(D3DCOLOR colour)
  {
    std::memcpy(m_At, &colour, sizeof(colour));
    m_At += sizeof(colour);
  }

private:
  uint8_t* m_At;
};

// A managed buffer of count vertices filled by write(writer, i); null when it cannot be made or locked.
template <typename Write>
IDirect3DVertexBuffer9* MakeBuffer(IDirect3DDevice9* device, size_t count, uint16_t stride, DWORD format, Write write)
{
  if (device == nullptr)
    return nullptr;
  IDirect3DVertexBuffer9* buffer = nullptr;
  // The managed pool keeps a system copy that Direct3D restores after a reset, so these buffers
  // need no part in the release and rebuild of device resources.
  if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(count * stride), D3DUSAGE_WRITEONLY, format,
                                        D3DPOOL_MANAGED, &buffer, nullptr)) ||
      buffer == nullptr)
    return nullptr;
  void* data = nullptr;
  // Offset and size 0 lock the whole buffer.
  if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_NOSYSLOCK)) || data == nullptr)
  {
    // The buffer exists but could not be filled; without this release it would leak.
    buffer->Release();
    return nullptr;
  }
  for (size_t i = 0; i < count; ++i)
  {
    // Every vertex gets a writer at its own offset, so the fields of one cannot shift the next.
    // With a stride of 36, vertex 2 starts at byte 72.
    CVertexWriter writer(static_cast<uint8_t*>(data) + i * stride);
    write(writer, i);
  }
  buffer->Unlock();
  return buffer;
}

// The vertex count is handed to CStrip as 16 bits: 65535 still fits, while 65536 would wrap to 0.
// An empty list is refused as well.
bool FitsStrip(size_t count) { return count != 0 && count <= std::numeric_limits<uint16_t>::max(); }

Vector3 Normalized(const Vector3& v)
{
  Vector3 out;
  D3DXVec3Normalize(&out, &v);
  return out;
}
} // namespace

// Makes a strip with a colour, a coordinate pair or both for each point. It returns null when both
// lists are empty, when a given one is shorter than the points, or when no buffer can be made.
// Surplus entries are ignored.
std::unique_ptr<CStrip> CGraphics::CreateStrip(const std::vector<Vector3>& points,
                                               const std::vector<Vector2>& coordinates, const Matrix4& world,
                                               const std::vector<D3DCOLOR>& colours)
{
  const size_t count = points.size();
  const bool coloured = !colours.empty();
  const bool textured = !coordinates.empty();
  if (!FitsStrip(count) || (!coloured && !textured) || (coloured && colours.size() < count) ||
      (textured && coordinates.size() < count))
    return nullptr;
  // Coordinates without colours: 12 + 12 + 8 bytes. This default is right for that case alone, as
  // a call with neither list has been refused above.
  uint16_t stride = 32;
  DWORD format = FORMAT_UNDECLARED_COORDINATES;
  if (coloured)
  {
    // 12 + 12 + 4 is 28, and a coordinate pair makes it 36.
    stride = textured ? 36 : 28;
    format = textured ? FORMAT_COLOURED_TEXTURED : FORMAT_COLOURED;
  }
  const Vector3 normal{1.0f, 1.0f, 1.0f};
  IDirect3DVertexBuffer9* buffer = MakeBuffer(m_Device, count, stride, format,
                                              [&](CVertexWriter& vertex, size_t i)
                                              {
                                                vertex.Vector(points[i]);
                                                vertex.Vector(normal);
                                                if (coloured)
                                                  vertex.Colour(colours[i]);
                                                if (textured)
                                                  vertex.Floats(&coordinates[i].x, 2);
                                              });
  if (buffer == nullptr)
    return nullptr;
  // The cast loses nothing, since FitsStrip has bounded the count.
  return std::make_unique<CStrip>(m_Device, buffer, stride, static_cast<uint16_t>(count), format, world);
}

// Chooses the vertex layout from the textures named, then checks that the lists hold what this
// layout reads. Any shortage gives null before a buffer is made.
std::unique_ptr<CStrip> CGraphics::CreateTexturedStrip(const std::vector<Vector3>& points,
                                                       const std::vector<Vector3>& normals,
                                                       const std::vector<std::vector<float>>& coordinates,
                                                       D3DCOLOR colour, const CString& firstTexture,
                                                       const CString& secondTexture, const Matrix4& world)
{
  const size_t count = points.size();
  if (!FitsStrip(count))
    return nullptr;
  enum class ELayout
  {
    COLOURED_TEXTURED,
    TEXTURED,
    TWO_SETS,
    COLOURED
  };
  // Stays when no texture is named, and also when only the second is but the colour is 0 or fewer
  // than two coordinate entries are given.
  ELayout layout = ELayout::COLOURED;
  if (firstTexture.IsEmpty() && !secondTexture.IsEmpty() && colour != 0 && coordinates.size() >= 2)
    layout = ELayout::COLOURED_TEXTURED;
  else if (!firstTexture.IsEmpty() && secondTexture.IsEmpty())
    layout = ELayout::TEXTURED;
  else if (!firstTexture.IsEmpty() && !secondTexture.IsEmpty())
    layout = ELayout::TWO_SETS;
  // The other two layouts do not read the normals and write a fixed upward one, so their callers
  // may pass an empty list.
  const bool readsNormals = layout == ELayout::TEXTURED || layout == ELayout::TWO_SETS;
  // Floats of coordinates per vertex: two pairs, none, or one pair.
  const size_t floats = layout == ELayout::TWO_SETS ? 4 : layout == ELayout::COLOURED ? 0 : 2;
  if (readsNormals && normals.size() < count)
    return nullptr;
  if (floats != 0)
  {
    if (coordinates.size() < count)
      return nullptr;
    // The writer copies this many floats straight from each entry, so a shorter one would be read
    // past its end.
    for (size_t i = 0; i < count; ++i)
      if (coordinates[i].size() < floats)
        return nullptr;
  }
  // Indexed by the value of ELayout, so the rows must keep the order of its enumerators. The
  // strides are 24 bytes of position and normal plus 12, 8, 16 and 4.
  static constexpr struct
  {
    uint16_t stride;
    DWORD format;
  } LAYOUTS[] = {{36, FORMAT_COLOURED_TEXTURED}, {32, FORMAT_TEXTURED}, {40, FORMAT_TEXTURED}, {28, FORMAT_COLOURED}};
  const auto [stride, format] = LAYOUTS[static_cast<int>(layout)];
  const Vector3 up{0.0f, 1.0f, 0.0f};
  IDirect3DVertexBuffer9* buffer = MakeBuffer(m_Device, count, stride, format,
                                              [&](CVertexWriter& vertex, size_t i)
                                              {
                                                vertex.Vector(points[i]);
                                                vertex.Vector(readsNormals ? normals[i] : up);
                                                if (layout == ELayout::COLOURED_TEXTURED || layout == ELayout::COLOURED)
                                                  vertex.Colour(colour);
                                                if (floats != 0)
                                                  vertex.Floats(coordinates[i].data(), floats);
                                              });
  if (buffer == nullptr)
    return nullptr;
  // An index of -1 stands for a texture that was not named.
  const int32_t first = firstTexture.IsEmpty() ? -1 : m_TextureHandler.Find(firstTexture);
  const int32_t second = secondTexture.IsEmpty() ? -1 : m_TextureHandler.Find(secondTexture);
  return std::make_unique<CStrip>(m_Device, buffer, stride, static_cast<uint16_t>(count), format, world, first,
                                  second);
}

// Keeps a one-coloured strip under a key. Several strips may share a key, and RemoveDebugStrips
// takes them away together. A negative key, or points that CreateStrip refuses, gives false and
// adds nothing.
bool CGraphics::AddDebugStrip(int32_t key, const std::vector<Vector3>& points, D3DCOLOR colour)
{
  if (key < 0)
    return false;
  std::unique_ptr<CStrip> strip =
      CreateStrip(points, {}, Matrix4::Identity(), std::vector<D3DCOLOR>(points.size(), colour));
  if (strip == nullptr)
    return false;
  SStripRecord record;
  record.stride = strip->GetStride();
  record.fvf = strip->GetFormat();
  record.vertexCount = strip->GetVertexCount();
  record.key = key;
  // The record takes the buffer over, because the strip is destroyed at the end of this call and
  // must not release it. From here on ReleaseStripVertexBuffers has to.
  record.vertexBuffer = strip->TakeVertexBuffer();
  m_Strips.push_back(record);
  return true;
}

void CGraphics::RemoveDebugStrips(int32_t key)
{
  if (key < 0)
    return;
  // The records hold plain pointers, so erasing them alone would leak the buffers. Those that
  // match are copied out first and released together.
  std::vector<SStripRecord> removed;
  std::erase_if(m_Strips,
                [&](const SStripRecord& strip)
                {
                  if (strip.key != key)
                    return false;
                  removed.push_back(strip);
                  return true;
                });
  ReleaseStripVertexBuffers(removed);
}

void CGraphics::ReleaseStripVertexBuffers(std::vector<SStripRecord>& strips)
{
  for (const SStripRecord& strip : strips)
    if (strip.vertexBuffer != nullptr)
      strip.vertexBuffer->Release();
  // Emptied so that no record is left naming a released buffer.
  strips.clear();
}

// Hands an effect the camera's position, directions and matrices by parameter name. Names the
// effect does not declare are skipped, so it may use just some of them.
void CGraphics::SetCameraConstants(ID3DXEffect* effect, const CCamera& camera, const CRenderView* view)
{
  if (effect == nullptr)
    return;
  const Vector3& eye = camera.GetEyePosition();
  // Right is perpendicular to look and the camera's up vector, and up is then rebuilt from right
  // and look, so the three are at right angles even when the camera's up leans. The camera must
  // not look along its up vector: the cross product would be zero and give no direction.
  const Vector3 look = Normalized(camera.GetLookAtPoint() - eye);
  const Vector3 right = Normalized(Cross(look, camera.GetUpVector()));
  const Vector3 up = Normalized(Cross(right, look));
  // A fixed direction, not taken from the lights of a scene.
  const Vector3 light = Normalized({-1.0f, -1.0f, 0.5f});
  // The eye goes out under two names, so an effect may declare either.
  const std::pair<const char*, const Vector3*> vectors[] = {{"vCamPos", &eye},        {"CameraPosition", &eye},
                                                            {"vCamRightDir", &right}, {"vCamLookAtDir", &look},
                                                            {"vCamUpDir", &up},       {"vLightDir", &light}};
  for (const auto& [name, value] : vectors)
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name); handle != nullptr)
      effect->SetFloatArray(handle, &value->x, 3);
  // A given view supplies the two view-projection matrices; the position, the directions and the
  // plain view matrices still come from camera.
  const CCamera& viewCamera = view != nullptr ? view->GetCamera() : camera;
  const std::pair<const char*, const Matrix4*> matrices[] = {
      {"ViewProjectionMatrix", &viewCamera.GetViewProjectionMatrix()},
      {"ViewMatrix", &camera.GetViewMatrix()},
      {"InvViewMatrix", &camera.GetInverseViewMatrix()},
      {"InvViewProjMatrix", &viewCamera.GetInverseViewProjectionMatrix()}};
  for (const auto& [name, matrix] : matrices)
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name); handle != nullptr)
      effect->SetMatrix(handle, matrix);
}
