/*
 * Draws lines from the units below a selected one to their commanders, from a mesh that is kept
 * between frames. Update walks the hierarchy and compares it with the snapshot of the last build;
 * only a difference, or no selected unit, leads to Build, which walks it again to renew snapshot,
 * vertices and buffers. Both walks must visit units in the same order, which is why they share one
 * function. Render only scrolls the texture and draws what Build left. Init belongs before the
 * first Update, because an unchanged hierarchy does not get its buffers made later.
 */
#include "graphics/hierarchylines.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "graphics/provincegraphics.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitcounters.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "unit/unit.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
constexpr int32_t DATA_KIND = 2;
constexpr const char* EFFECT_POOL = "Hierarchy";
constexpr float LEAST_STEP = 0.2f;
constexpr float TIME_WRAP = 100.0f;

// Each part must be at most 255, or it spills into its neighbour. Argb(255, 128, 0, 0) gives
// 0xFF800000.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Land units on their own feet; the others' subordinates are still walked.
bool IsEligible(const CUnit& unit) { return unit.IsArmy() && !unit.IsTransported() && !unit.IsAirTransported(); }

// The unit, then its children depth first in list order.
void Walk(const CUnit& unit, const std::function<bool(const CUnit&)>& visit)
{
  // A stack of its own instead of recursion, so a false from visit ends the whole walk and not
  // just one branch.
  std::vector<const CUnit*> pending{&unit};
  while (!pending.empty())
  {
    const CUnit* next = pending.back();
    pending.pop_back();
    if (IsEligible(*next) && !visit(*next))
      return;
    const CList<CUnit*>& children = next->GetChildren();
    std::vector<const CUnit*> ordered;
    // Null children are dropped here, so whatever is popped can be dereferenced.
    for (const CUnit* child : children)
      if (child != nullptr)
        ordered.push_back(child);
    // Pushed last to first, so the first child is popped next: for children A and B, A and
    // everything under it come before B.
    for (auto child = ordered.rbegin(); child != ordered.rend(); ++child)
      pending.push_back(*child);
  }
}

// 0 stands for no location, so two units that both lack one count as being in the same place.
int32_t ProvinceOf(const CUnit& unit) { return unit.GetLocation() != nullptr ? unit.GetLocation()->GetId() : 0; }

bool HasLineTo(const CUnit& unit)
{
  return unit.GetParent() != nullptr && ProvinceOf(*unit.GetParent()) != ProvinceOf(unit);
}
} // namespace

uint32_t GetHierarchyLineColour(const CUnit& selected, const CUnit& unit)
{
  // Tested first, so even the selected unit is red when it is out of range.
  if (unit.IsOutsideHQRange())
    return Argb(255, 128, 0, 0);
  if (&unit == &selected)
    return Argb(255, 0, 120, 0);
  if (unit.GetParent() == &selected)
    return Argb(255, 20, 50, 200);
  if (unit.GetParent() != nullptr && unit.GetParent()->GetParent() == &selected)
    return Argb(255, 100, 100, 210);
  return Argb(255, 200, 200, 200);
}

void AddHierarchyLine(float x1, float y1, float x2, float y2, int32_t echelon, bool withinRange, uint32_t colour,
                      float halfWidth, std::vector<SHierarchyVertex>& vertices, std::vector<uint16_t>& indices)
{
  // The larger x moves left by a whole map width. On a map 1000 wide, x1 = 50 and x2 = 950 differ
  // by more than 500, so x2 becomes -50 and the line spans 100 instead of 900. It then hangs over
  // the left edge, and the second draw in Render covers the other side.
  if (x2 - x1 > halfWidth)
    x2 -= 2.0f * halfWidth;
  else if (x1 - x2 > halfWidth)
    x1 -= 2.0f * halfWidth;
  // Half the line's width: echelon 0 gives 0.2, echelon 3 gives 0.8. The echelon must not be
  // negative, as -1 would make this zero and it divides below.
  const float e = static_cast<float>(echelon + 1) * 0.2f;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Two provinces at one spot give no direction: the line has no width.
  const float ox = length > 0.0f ? dy * e / length : 0.0f;
  // Together the two offsets are the direction turned by a right angle and scaled to e. From (0,
  // 0) to (10, 0) at echelon 0 they are 0 and 0.2, so the corners lie at y = 0.2 and y = -0.2.
  const float oy = length > 0.0f ? dx * e / length : 0.0f;
  // One texture repeat for every five line widths, which keeps the pattern's proportions at any
  // echelon: length 10 with e = 0.2 is 25 widths, so 5 repeats.
  const float k = length / (2.0f * e) * 0.2f;
  const float w = withinRange ? 1.0f : 0.0f;
  // Taken before the corners are added. The caller keeps the vertex count within 16 bits.
  const auto base = static_cast<uint16_t>(vertices.size());
  vertices.push_back({x1 - ox, y1 + oy, 0.0f, 0.0f, w, colour});
  vertices.push_back({x1 + ox, y1 - oy, 1.0f, 0.0f, w, colour});
  vertices.push_back({x2 - ox, y2 + oy, 0.0f, k, w, colour});
  vertices.push_back({x2 + ox, y2 - oy, 1.0f, k, w, colour});
  // Two triangles, 0-1-2 and 1-3-2, with the same winding and the diagonal 1-2 in common.
  for (const uint16_t offset : {0, 1, 2, 1, 3, 2})
    indices.push_back(static_cast<uint16_t>(base + offset));
}

CHierarchyLines::CHierarchyLines() : m_Mesh(std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_LIST)) {}

CHierarchyLines::~CHierarchyLines()
{
  m_Mesh->Release();
  if (m_Declaration != nullptr)
    m_Declaration->Release();
}

void CHierarchyLines::Init(CGraphics* graphics)
{
  m_Graphics = graphics;
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  if (m_Declaration != nullptr)
    m_Declaration->Release();
  m_Declaration = nullptr;
  // Position at byte 0, the three floats u, v and w at 8, colour at 20: the 24 bytes that the
  // header asserts for SHierarchyVertex.
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 8, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      {0, 20, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
      D3DDECL_END(),
  };
  // Without its declaration the lines are not drawn; the game goes on.
  if (FAILED(device->CreateVertexDeclaration(elements, &m_Declaration)))
  {
    // Null is what Render tests before drawing.
    m_Declaration = nullptr;
    KLOG(LOG_ERROR) << "CreateVertexDeclaration failed!! (HierarchyVertexDecl)" << std::endl;
  }
  const CDirectorySettings* folders = GetDirectorySettings();
  const CString effectFile = folders != nullptr ? folders->ResolvePath(DATA_KIND, EFFECT_FILE) : CString(EFFECT_FILE);
  EffectHandler& effects = graphics->GetEffectHandler();
  // Reloaded before the lookup, so that the effect fetched next comes from the renewed pool.
  effects.Reload(EFFECT_POOL, device);
  m_Effect = effects.GetEffect(effects.Find(effectFile, EFFECT_POOL, device));
  const CString line = folders != nullptr ? folders->ResolvePath(DATA_KIND, LINE_TEXTURE) : CString(LINE_TEXTURE);
  m_LineTexture = graphics->GetTextureHandler().Find(line, true, false);
}

bool CHierarchyLines::IsUnchanged(const CUnit& selected) const
{
  // A unit without a commander compares as a default id, the same value Build leaves in that case.
  const CUnit* commander = selected.GetParent();
  if ((commander != nullptr ? commander->GetId() : CID()) != m_RootCommander)
    return false;
  size_t position = 0;
  bool same = true;
  Walk(selected,
       [&](const CUnit& unit)
       {
         same = position < m_Snapshot.size() && m_Snapshot[position].unit == unit.GetId() &&
                m_Snapshot[position].province == ProvinceOf(unit);
         ++position;
         return same;
       });
  // The count catches units that dropped off the end: with three in the snapshot and two visited,
  // both match, yet 2 is not 3.
  return same && position == m_Snapshot.size();
}

void CHierarchyLines::Update(const CUnit* selected, const CTorGraphicalMap* map)
{
  m_Shown = selected != nullptr;
  // Without a unit Build runs on each call and empties the snapshot, so the next selection is
  // compared with nothing.
  if (selected == nullptr || !IsUnchanged(*selected))
    Build(selected, map);
}

void CHierarchyLines::Build(const CUnit* selected, const CTorGraphicalMap* map)
{
  ++m_Builds;
  m_Snapshot.clear();
  m_Vertices.clear();
  m_RootCommander = CID();
  // Released before the early returns, so no earlier selection's lines remain in the mesh.
  m_Mesh->Release();
  if (selected == nullptr)
  {
    m_Shown = false;
    return;
  }
  if (selected->GetParent() != nullptr)
    m_RootCommander = selected->GetParent()->GetId();
  const auto position = [map](const CUnit& unit)
  {
    const CProvinceGraphics* entry = map != nullptr ? map->GetProvinceObject(ProvinceOf(unit)) : nullptr;
    const CPoint<int32_t> at = entry != nullptr ? entry->GetProvinceObject().GetMapPosition() : CPoint<int32_t>();
    return std::pair<float, float>{static_cast<float>(at.x), static_cast<float>(at.y)};
  };
  // Without a map each position is the same default point, so the zero never causes a wrap.
  const float halfWidth = map != nullptr ? static_cast<float>(map->GetMapWidth()) * 0.5f : 0.0f;
  std::vector<uint16_t> indices;
  Walk(*selected,
       [&](const CUnit& unit)
       {
         // Units without a line are recorded too; otherwise the comparison in IsUnchanged would
         // fall out of step with the walk.
         m_Snapshot.push_back({unit.GetId(), ProvinceOf(unit)});
         // Keeps the indices within 16 bits: the last line fits at 65528 vertices, making 16383
         // lines in all. Beyond that the walk goes on, so the snapshot is still complete.
         if (HasLineTo(unit) && m_Vertices.size() + 4 <= 0xFFFF)
         {
           const auto [x1, y1] = position(unit);
           const auto [x2, y2] = position(*unit.GetParent());
           AddHierarchyLine(x1, y1, x2, y2, CUnitCounters::GetEchelonLevel(unit), !unit.IsOutsideHQRange(),
                            GetHierarchyLineColour(*selected, unit), halfWidth, m_Vertices, indices);
         }
         return true;
       });
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (m_Vertices.empty())
  {
    m_Shown = false;
    return;
  }
  // The vertices stay in memory whether or not the buffers can be made, so GetLineCount does not
  // depend on a device.
  if (device != nullptr &&
      m_Mesh->CreateVerticesWithDeclaration(nullptr, device, static_cast<int32_t>(m_Vertices.size()),
                                            static_cast<int32_t>(sizeof(SHierarchyVertex)), 0) &&
      m_Mesh->CreateIndices(device, static_cast<int32_t>(indices.size()), true))
  {
    if (void* to = m_Mesh->LockVertices())
    {
      std::memcpy(to, m_Vertices.data(), m_Vertices.size() * sizeof(SHierarchyVertex));
      m_Mesh->UnlockVertices();
    }
    if (void* to = m_Mesh->LockIndices())
    {
      std::memcpy(to, indices.data(), indices.size() * sizeof(uint16_t));
      m_Mesh->UnlockIndices();
    }
  }
  m_Shown = true;
}

int32_t CHierarchyLines::GetLineCount() const { return static_cast<int32_t>(m_Vertices.size() / 4); }

void CHierarchyLines::Render(const CMapCamera& camera, float elapsedSeconds, int32_t mapWidth)
{
  if (!m_Shown)
    return;
  // The scroll moves at least a fifth a frame, whatever the frame took.
  m_Time += elapsedSeconds > LEAST_STEP ? elapsedSeconds : LEAST_STEP;
  // Subtracting rather than resetting keeps the remainder: 100.15 becomes 0.15, so the scroll does
  // not lose part of a step.
  if (m_Time > TIME_WRAP)
    m_Time -= TIME_WRAP;
  CRenderView* view = m_Graphics != nullptr ? m_Graphics->GetCurrentView() : nullptr;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // The primitive count covers a hierarchy that is shown but has no lines, or whose buffers could
  // not be made.
  if (view == nullptr || device == nullptr || m_Effect == nullptr || m_Declaration == nullptr ||
      m_Mesh->GetPrimitiveCount() == 0)
    return;
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  m_Effect->SetTechnique(m_Effect->GetTechniqueByName("Hierarchy"));
  UINT passes = 0;
  m_Effect->Begin(&passes, 0);
  const CPoint<float> position = camera.GetPosition();
  float cameraPosition[2] = {position.x, position.y};
  const D3DXHANDLE cameraParameter = m_Effect->GetParameterByName(nullptr, "CameraPosition");
  m_Effect->SetFloatArray(cameraParameter, cameraPosition, 2);
  Matrix4 viewProjection;
  Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
  m_Effect->SetMatrix(m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"), &viewProjection);
  m_Effect->SetTexture(m_Effect->GetParameterByName(nullptr, "LineTexture"),
                       m_Graphics->GetTextureHandler().GetTexture(m_LineTexture));
  // An effect without this parameter is accepted and simply does not get the time.
  if (const D3DXHANDLE time = m_Effect->GetParameterByName(nullptr, "Time"))
    m_Effect->SetFloat(time, m_Time);
  device->SetVertexDeclaration(m_Declaration);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    m_Effect->BeginPass(pass);
    m_Effect->CommitChanges();
    m_Mesh->Draw(device);
    // The copy a map's width over, for lines seen across the wrap.
    cameraPosition[0] = position.x - static_cast<float>(mapWidth);
    m_Effect->SetFloatArray(cameraParameter, cameraPosition, 2);
    // Within a begun pass a changed parameter reaches the device only through this call; without
    // it both draws would use the same camera.
    m_Effect->CommitChanges();
    m_Mesh->Draw(device);
    // Put back because the next pass starts with the unshifted draw.
    cameraPosition[0] = position.x;
    m_Effect->SetFloatArray(cameraParameter, cameraPosition, 2);
    m_Effect->EndPass();
  }
  m_Effect->End();
}
