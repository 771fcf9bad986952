/*
 * Turns two map matrices into an arrow's vertices, keeps them in a strip record and a plate
 * record, and draws the two in that order. CreateArrow has the arrow type make the object; its
 * constructor takes the angle, builds the geometry in an unturned frame and creates the records
 * with the turned start matrix. Matrices set later get the same turn. Texture references taken in
 * the constructor and in Configure are given back by name, so m_TextureName and m_TexturesHeld
 * must stay in step with what was taken.
 */
#include "graphics/patharrow.h"

#include "gfx/device.h"
#include "gfx/texturehandler.h"
#include "graphics/unitarrow.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "scene/strip.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;
constexpr float STEPS_PER_UNIT = 100.0f;
// The barbs are multiples of the half-width, so the head grows with the band.
constexpr float BARB_OUTER = 2.1f;
constexpr float BARB_INNER = 0.9f;
constexpr float PLATE_HALF_WIDTH = 0.06f;
constexpr float PLATE_LIFT = 0.01f;
// The centre window reaches this many steps to either side of the middle, whatever the arrow's
// length.
constexpr float CENTRE_HALF_STEPS = 9.0f;

bool IsEven(int32_t value) { return value % 2 == 0; }
} // namespace

// The result points into the vector, so it is valid only while that vector lives and is not
// changed.
const SNamedProperty* FindNamedProperty(const std::vector<SNamedProperty>& properties, const char* name)
{
  for (const SNamedProperty& property : properties)
    if (property.name == name)
      return &property;
  return nullptr;
}

// The arctangent covers only the half turn around the x axis, so a direction with negative dx gets
// PI added: (-1, 1) gives -PI/4 + PI = 3 PI/4. A dx of zero is handled apart, since it cannot be
// divided by.
float PathArrowAngle(float dx, float dz)
{
  if (dx > 0.0f)
    return std::atan(dz / dx);
  if (dx < 0.0f)
    return std::atan(dz / dx) + PI;
  if (dz != 0.0f)
    return dz > 0.0f ? PI / 2.0f : -PI / 2.0f;
  return 0.0f;
}

SPathArrowGeometry BuildPathArrowGeometry(const Vector3& start, const Vector3& end, float size, float endAt,
                                          float height, int32_t typeCode, float heading)
{
  SPathArrowGeometry geometry;
  const float y0 = start.y;
  const float y1 = end.y;
  const float length = std::sqrt((start.x - end.x) * (start.x - end.x) + (start.z - end.z) * (start.z - end.z));
  // The distance leaves height out, and the count is cut down to a whole number: a length of 0.256
  // gives 25 steps of 0.01024 each.
  const auto n = static_cast<int32_t>(length * STEPS_PER_UNIT);
  geometry.steps = n;
  // Shorter than a step: the steps would divide by zero, and there is nothing to see.
  if (n <= 0)
    return geometry;
  const float step = length / static_cast<float>(n);
  // The arc is a parabola over t, with y0 at t = -1 and y0 + height at t = 0, and s is how far t
  // moves per step. With n = 95 and end-at 1, s is 0.02, so at(1) is -0.96 and at(94) is 0.9.
  const float s = 2.0f / static_cast<float>(n + 5) * endAt;
  const auto arc = [&](float t) { return y0 + height * (1.0f - t * t); };
  const auto at = [&](int32_t j) { return static_cast<float>(j + 1) * s - 1.0f; };
  // This equals one step but for rounding; should the difference vanish, the tilt is 0 and nothing
  // is divided by it.
  const float run = static_cast<float>(n - 1) * step - static_cast<float>(n - 2) * step;
  const float tilt = run != 0.0f ? -std::atan((arc(at(n - 1)) - arc(at(n - 2))) / run) : 0.0f;
  geometry.headTilt = tilt;
  // The head takes heading * cos(tilt) of the length and the body's steps share the rest. A length
  // of 1 with 100 steps, no tilt and a heading of 0.2 gives 0.008 for each step.
  const float body = (length - heading * std::cos(tilt)) / static_cast<float>(n);

  std::vector<Vector3>& band = geometry.band;
  std::vector<Vector2>& coordinates = geometry.bandCoordinates;
  const auto add = [&](const Vector3& position, const Vector2& coordinate)
  {
    band.push_back(position);
    coordinates.push_back(coordinate);
  };
  // The doubled point makes the strip's first triangle empty and shifts the parity of the later
  // ones, which decides their winding in a triangle strip.
  add({0.0f, y0, size}, {0.0f, 0.0f});
  add({0.0f, y0, size}, {0.0f, 0.0f});
  add({0.0f, arc(2.0f * s - 1.0f), size}, {0.0f, 0.0f});
  const float span = static_cast<float>(n) * (2.0f - endAt);
  bool lastInCentre = false;
  float lastWidth = 0.0f;
  float lastX = 0.0f;
  float lastY = arc(2.0f * s - 1.0f);
  for (int32_t i = 1; i < n; ++i)
  {
    const float x = static_cast<float>(i) * body;
    const float y = arc(at(i));
    const float side = IsEven(i - 1) ? -1.0f : 1.0f;
    const auto fi = static_cast<float>(i);
    // With n = 100 and end-at 1 the span is 100 and the window takes steps 42 to 58; with end-at
    // 0.8 the span is 120 and it takes 52 to 68.
    const bool centre = span / 2.0f - CENTRE_HALF_STEPS < fi && fi < span / 2.0f + CENTRE_HALF_STEPS;
    lastX = x;
    lastY = y;
    lastInCentre = centre;
    if (!centre)
    {
      // The first coordinate runs along the arrow and the second changes between 0 and 1 with the
      // side, so the texture spans the band's width.
      add({x, y, side * size}, {2.0f * x, side < 0.0f ? 0.0f : 1.0f});
      continue;
    }
    float width = 0.0f;
    switch (typeCode)
    {
    case 0:
      // Half a sine wave across the window: with n = 100 and end-at 1, step 50 gives sin(1.57), so
      // about the full 0.03.
      width = 0.03f * std::sin((fi - (static_cast<float>(n) / 2.0f - CENTRE_HALF_STEPS)) / 18.0f * 3.14f);
      break;
    case 1: width = 0.03f; break;
    case 2: width = 0.08f * (1.0f - std::fabs((fi - (span - endAt) / 2.0f) / CENTRE_HALF_STEPS)); break;
    // This goes on with the loop: the step adds no vertex, so the strip bridges the middle from
    // the last vertex before it. The last x and y are already stored for the head.
    default: continue;
    }
    lastWidth = width;
    add({x, y, side * (size + width)}, {0.0f, 0.0f});
  }
  // The loop's counter ends at n (1 when it did not run).
  const int32_t counter = n > 1 ? n : 1;
  // The head starts where the body ends, whatever the middle drew, and points at the end.
  for (const Vector3& point :
       {Vector3{lastX, lastY, size}, Vector3{length, y1, 0.0f}, Vector3{lastX, lastY, -BARB_OUTER * size},
        Vector3{lastX, lastY, -BARB_INNER * size}, Vector3{lastX, lastY, BARB_INNER * size}, Vector3{length, y1, 0.0f},
        Vector3{lastX, lastY, BARB_OUTER * size}})
    add(point, {0.0f, 0.0f});

  // The end-at cancels out of the first term, which becomes n / (n + 5), so the plate stays near
  // the crest whatever share is drawn. With n = 95 and end-at 1, t is 48.5 * 0.02 - 1 = -0.03.
  const float middle = (static_cast<float>(counter) / (2.0f * endAt) + 1.0f) * s - 1.0f;
  const float plateY = arc(middle) + PLATE_LIFT;
  const float xa = (span / 2.0f - CENTRE_HALF_STEPS) * body;
  const float xb = (span / 2.0f + CENTRE_HALF_STEPS) * body;
  // In a short arrow the window still holds the last step, at end-at 1 for 2 to 19 steps, and the
  // plate is then scaled by the last width drawn.
  const float widening = lastInCentre ? lastWidth : 1.0f;
  const int32_t q = n / 2;
  // The parity of half the step count decides which side comes first, and so the winding of both
  // triangles: 40 steps give -0.06 before widening, 42 give 0.06.
  const float za = (IsEven(q - 10) ? -PLATE_HALF_WIDTH : PLATE_HALF_WIDTH) * widening;
  const float zc = -za;
  geometry.plate = {{xa, plateY, za}, {xb, plateY, za}, {xa, plateY, zc},
                    {xb, plateY, za}, {xb, plateY, zc}, {xa, plateY, zc}};
  return geometry;
}

CPathArrow::CPathArrow(CArrowType* type, CGraphics* graphics, const Matrix4& start, const Matrix4& end, float size,
                       const CString& textureFile, float endAt, TextureHandler* textures, float height,
                       int32_t typeCode, float heading)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Textures(textures)
{
  const float dx = end.m[3][0] - start.m[3][0];
  const float dz = end.m[3][2] - start.m[3][2];
  m_Angle = PathArrowAngle(dx, dz);
  Matrix4 turned = start;
  turned.RotateBlockY(-m_Angle);
  m_Geometry = BuildPathArrowGeometry({start.m[3][0], start.m[3][1], start.m[3][2]},
                                      {end.m[3][0], end.m[3][1], end.m[3][2]}, size, endAt, height, typeCode, heading);
  // Without graphics, a device or a band there are no records, but the geometry and angle are
  // still available.
  if (graphics != nullptr && graphics->GetDevice() != nullptr && !m_Geometry.band.empty())
  {
    m_Strip = graphics->CreateStrip(m_Geometry.band, m_Geometry.bandCoordinates, turned, {});
    const std::vector<Vector3> normals(m_Geometry.plate.size(), Vector3{0.0f, -1.0f, 0.0f});
    // One pair per plate vertex, in the same order: the first number follows the side and the
    // second the length, so (xa, za) has 1, 1 and (xb, zc) has 0, 0.
    const std::vector<std::vector<float>> corners = {{1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}, {0, 1}};
    m_Plate = graphics->CreateTexturedStrip(m_Geometry.plate, normals, corners, 0, textureFile, CString(), turned);
  }
  if (m_Textures != nullptr)
  {
    // The results are not kept; the calls are made for the references, which the destructor
    // returns.
    m_Textures->Find(BAND_TEXTURE, true, false);
    m_Textures->Find(STRIPED_TEXTURE, true, false);
    m_TexturesHeld = true;
  }
  m_TextureName = BAND_TEXTURE;
}

CPathArrow::~CPathArrow()
{
  // The handler is held by a plain pointer and must still exist here if the references were taken.
  if (m_TexturesHeld)
  {
    m_Textures->ReleaseByName(BAND_TEXTURE);
    m_Textures->ReleaseByName(STRIPED_TEXTURE);
    // A texture "tex0" named took a reference of its own.
    if (!(m_TextureName == BAND_TEXTURE))
      m_Textures->ReleaseByName(m_TextureName);
  }
}

void CPathArrow::Configure(const std::vector<SNamedProperty>& properties)
{
  if (const SNamedProperty* texture = FindNamedProperty(properties, "tex0"); texture != nullptr && texture->kind == 2)
  {
    // The reference of an earlier "tex0" goes back before its name is overwritten. The band's
    // default texture is left out on both sides, because the constructor's reference to it lasts
    // for the arrow's whole life.
    if (m_TexturesHeld && !(m_TextureName == BAND_TEXTURE))
      m_Textures->ReleaseByName(m_TextureName);
    m_TextureName = texture->text;
    if (m_TexturesHeld && !(m_TextureName == BAND_TEXTURE))
      m_Textures->Find(m_TextureName, true, false);
  }
  if (const SNamedProperty* transparent = FindNamedProperty(properties, "transparent");
      transparent != nullptr && transparent->kind == 1)
    SetTransparent(transparent->flag);
}

void CPathArrow::SetLocalMatrix(const Matrix4& m)
{
  Matrix4 turned = m;
  turned.RotateBlockY(-m_Angle);
  C3dVisibleObject::SetLocalMatrix(turned);
}

Matrix4& CPathArrow::AdjustMatrix(Matrix4& out, const Matrix4& in) const
{
  Matrix4::Multiply(Matrix4::RotationY(-m_Angle), in, out);
  return out;
}

void CPathArrow::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  // The strip decides for both records: without it the plate is not drawn either.
  if (graphics == nullptr || device == nullptr || m_Strip == nullptr)
    return;
  const bool tinted = !GetColor().IsOpaqueWhite();
  if (tinted)
    graphics->SetColorBlendStates(GetColor().ToArgb(), true, true);
  device->SetTexture(0, m_Textures != nullptr ? m_Textures->FindLoaded(m_TextureName) : nullptr);
  DrawStripRecord(*m_Strip);
  // The tint's blend states end here, before the plate sets up its own.
  if (tinted)
    graphics->RestoreBlendStates();
  if (m_Plate != nullptr)
    DrawPrimitiveRecord(*m_Plate, m_Textures);
}

void DrawPrimitiveRecord(const CStrip& record, TextureHandler* textures)
{
  IDirect3DDevice9* device = record.GetDevice();
  if (device == nullptr)
    return;
  const int32_t texture = record.GetFirstTexture();
  if (texture < 0)
    device->SetTexture(0, nullptr);
  else
  {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // A texture number above 9999 is drawn with no texture, but with the same blending set up.
    device->SetTexture(0, textures != nullptr && texture <= 9999 ? textures->GetTexture(texture) : nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
  device->SetStreamSource(0, record.GetVertexBuffer(), 0, record.GetStride());
  device->SetFVF(record.GetFormat());
  device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, record.GetVertexCount() / 3u);
  // These states are set after both branches, so alpha blending is off after the call even if the
  // caller had it on.
  device->SetTexture(0, nullptr);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void DrawStripRecord(const CStrip& record)
{
  // Sets neither texture nor blending, so the caller must have prepared both.
  IDirect3DDevice9* device = record.GetDevice();
  if (device == nullptr)
    return;
  device->SetStreamSource(0, record.GetVertexBuffer(), 0, record.GetStride());
  device->SetFVF(record.GetFormat());
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, record.GetTriangleCount());
}

CPathArrow* CreateArrow(CGraphics& graphics, const CString& typeName, const Matrix4& start, const Matrix4& end,
                        CScene* scene)
{
  auto* type = dynamic_cast<CArrowType*>(graphics.FindObjectType(typeName));
  if (type == nullptr)
    return nullptr;
  CPathArrow* arrow = type->CreateArrow(start, end);
  // The matrix is built afresh from start and turned once, so it does not add to the turn made in
  // the constructor.
  arrow->SetLocalMatrix(start);
  if (scene != nullptr)
    scene->AddObject(arrow);
  return arrow;
}
