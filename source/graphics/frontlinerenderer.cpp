/*
 * Turns the provinces of a unit's plan into ribbon meshes and draws the stored meshes with one
 * effect. BuildFrontLine gives the chain code its map knowledge through callbacks, then carries
 * each chain through points, smoothing and subdivision to a ribbon and stores the mesh under the
 * unit's id. The entry list is what building, removal, pruning and drawing share, and its order
 * carries no meaning. Init has to come before BuildFrontLine for the meshes to get buffers, since
 * the device is taken from the graphics object stored there.
 */
#include "graphics/frontlinerenderer.h"

#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gfx/effect.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "graphics/maplineresources.h"
#include "graphics/frontline.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <cstring>

namespace
{
constexpr const char* EFFECT_POOL = "Front";

// Null while no game state exists; the helpers below pass that on as no template or not hostile.
const CProvince* ProvinceOf(int32_t id)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

const CProvinceTemplate* TemplateOf(int32_t id)
{
  const CProvince* province = ProvinceOf(id);
  return province != nullptr ? province->GetTemplate() : nullptr;
}

// Land of a country that is neither the unit's own, nor an ally, a co-belligerent, an overlord or a vassal.
bool IsHostileTo(const CCountry& own, int32_t id)
{
  const CProvince* province = ProvinceOf(id);
  if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
    return false;
  // The controller decides, not the owner. The own country is ruled out before any relation is
  // looked up.
  const CCountryTag& controller = province->GetController();
  if (controller.GetIndex() == own.GetCountryTag().GetIndex())
    return false;
  // No state of war is asked for: a neutral controller with none of these ties counts as hostile
  // too.
  const CDiplomacyStatus& status = own.GetRelation(controller);
  return !status.IsFightingWarTogether() && status.GetAlliance() == nullptr && !status.IsTargetDependencySecond() &&
         !status.IsTargetDependencyFirst();
}

// The cast gives null both for an id that finds nothing and for one that finds something other
// than a unit.
const CUnit* UnitOf(const CID& id) { return dynamic_cast<const CUnit*>(IdRegistry::Find(id)); }
} // namespace

CFrontLineRenderer::CFrontLineRenderer() = default;

CFrontLineRenderer::~CFrontLineRenderer()
{
  m_Entries.clear();
  if (m_Declaration != nullptr)
    m_Declaration->Release();
}

void CFrontLineRenderer::Init(CGraphics* graphics)
{
  // Stored even when null, so that Render and BuildFrontLine then find no device.
  m_Graphics = graphics;
  if (graphics == nullptr)
    return;
  // Two floats at byte 0 and two at byte 8. This has to match the layout of SFrontVertex, whose
  // size is the stride when the buffers are made.
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END(),
  };
  MakeMapLineResources(*graphics, elements, "FrontVertexDecl", EFFECT_FILE, EFFECT_POOL, ARROW_TEXTURE, m_Declaration,
                       m_Effect, m_ArrowTexture);
}

void CFrontLineRenderer::BuildFrontLine(const CUnit& unit)
{
  // The old meshes go before the early return below, so a unit whose plan has become empty loses
  // its line.
  RemoveUnit(unit);
  const CCountry* own = unit.GetOwner().GetCountry();
  std::vector<int32_t> plan;
  for (const CProvince* province : unit.GetPlan().GetOpsArea())
    if (province != nullptr)
      plan.push_back(province->GetId());
  if (own == nullptr || plan.empty())
    return;
  SFrontLineMap map;
  map.neighbours = [](int32_t id)
  {
    std::vector<int32_t> ids;
    if (const CProvinceTemplate* provinceTemplate = TemplateOf(id))
      for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        ids.push_back(adjacency.neighbour);
    return ids;
  };
  map.adjacent = [](int32_t from, int32_t to)
  {
    const CProvinceTemplate* provinceTemplate = TemplateOf(from);
    return provinceTemplate != nullptr && provinceTemplate->IsAdjacentTo(to);
  };
  // The country pointer was checked above and is used only during this call, so capturing it is
  // enough.
  map.hostile = [own](int32_t id) { return IsHostileTo(*own, id); };
  std::vector<FrontChain> chains = BuildFrontChains(plan, map);
  // The joining happens in the condition, repeated until a call returns false; the body has
  // nothing left to do.
  while (MergeFrontChains(chains, map))
  {
  }
  const auto centre = [](int32_t id)
  {
    const CProvinceTemplate* provinceTemplate = TemplateOf(id);
    return provinceTemplate != nullptr ? Vector2{static_cast<float>(provinceTemplate->GetCenterX()),
                                                 static_cast<float>(provinceTemplate->GetCenterY())}
                                       : Vector2{};
  };
  // Without a device the loop still runs and stores meshes without buffers, so GetMeshCount counts
  // the paths all the same.
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  for (const FrontChain& chain : chains)
  {
    std::vector<Vector2> points = FrontPathPoints(chain, centre);
    // One point has no direction to lay a ribbon along.
    if (points.size() < 2)
      continue;
    SmoothFrontPath(points);
    std::vector<SFrontVertex> vertices;
    std::vector<uint16_t> indices;
    // Both vectors are new for each chain, so its indices count from its own first vertex; being
    // 16 bits wide, they reach 65536 vertices a path at most.
    BuildFrontRibbon(SubdivideFrontPath(points), vertices, indices);
    auto mesh = std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::PRIMITIVE_LIST);
    if (device != nullptr)
    {
      mesh->SetManaged(true);
      // The index buffer is tried only once the vertex buffer exists. If either fails nothing is
      // copied, but the entry is still stored.
      if (mesh->CreateVerticesWithDeclaration(nullptr, device, static_cast<int32_t>(vertices.size()),
                                              static_cast<int32_t>(sizeof(SFrontVertex)), 0) &&
          mesh->CreateIndices(device, static_cast<int32_t>(indices.size()), true))
      {
        if (void* to = mesh->LockVertices())
        {
          std::memcpy(to, vertices.data(), vertices.size() * sizeof(SFrontVertex));
          mesh->UnlockVertices();
        }
        if (void* to = mesh->LockIndices())
        {
          std::memcpy(to, indices.data(), indices.size() * sizeof(uint16_t));
          mesh->UnlockIndices();
        }
      }
    }
    m_Entries.push_back({unit.GetId(), std::move(mesh)});
  }
}

void CFrontLineRenderer::RemoveEntriesOf(CID unit)
{
  // The last entry takes a removed one's place and is looked at in turn. The id is a copy: one read from an entry
  // would change as entries move.
  for (size_t index = 0; index < m_Entries.size();)
    if (m_Entries[index].unit == unit)
    {
      // With entries A1, B1, A2 and A removed, A2 moves to the front and is tested there, then B1
      // takes its place and stays.
      m_Entries[index] = std::move(m_Entries.back());
      m_Entries.pop_back();
    }
    else
      ++index;
}

void CFrontLineRenderer::RemoveUnit(const CUnit& unit) { RemoveEntriesOf(unit.GetId()); }

void CFrontLineRenderer::PruneUnits()
{
  // The index stays put after a removal, because another entry may now stand there. The entry
  // tested is itself removed, so the loop ends.
  for (size_t index = 0; index < m_Entries.size();)
  {
    // Looked up afresh by id, since the unit may have gone since its line was built.
    const CUnit* unit = UnitOf(m_Entries[index].unit);
    if (unit != nullptr && unit->IsSelected() && unit->FindTopAIUnit() != nullptr)
      ++index;
    else
      RemoveEntriesOf(m_Entries[index].unit);
  }
}

int32_t CFrontLineRenderer::GetMeshCount(const CUnit& unit) const
{
  int32_t count = 0;
  for (const SEntry& entry : m_Entries)
    count += entry.unit == unit.GetId() ? 1 : 0;
  return count;
}

void CFrontLineRenderer::Render(const CMapCamera& camera)
{
  CRenderView* view = m_Graphics != nullptr ? m_Graphics->GetCurrentView() : nullptr;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (view == nullptr || device == nullptr || m_Effect == nullptr || m_Declaration == nullptr)
    return;
  // Both states are still off when Render returns, so later drawing that needs depth turns it on
  // itself.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Chosen before Begin, which starts the current technique and reports its number of passes.
  m_Effect->SetTechnique(m_Effect->GetTechniqueByName("Front"));
  UINT passes = 0;
  m_Effect->Begin(&passes, 0);
  Matrix4 viewProjection;
  Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
  m_Effect->SetMatrix(m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"), &viewProjection);
  const CPoint<float> position = camera.GetPosition();
  const float cameraPosition[2] = {position.x, position.y};
  m_Effect->SetFloatArray(m_Effect->GetParameterByName(nullptr, "CameraPosition"), cameraPosition, 2);
  device->SetVertexDeclaration(m_Declaration);
  m_Effect->SetTexture(m_Effect->GetParameterByName(nullptr, "ArrowTexture"),
                       m_Graphics->GetTextureHandler().GetTexture(m_ArrowTexture));
  for (UINT pass = 0; pass < passes; ++pass)
  {
    m_Effect->BeginPass(pass);
    m_Effect->CommitChanges();
    // No parameter differs between meshes, so the whole list is drawn inside one begun pass.
    for (const SEntry& entry : m_Entries)
      entry.mesh->Draw(device);
    m_Effect->EndPass();
  }
  m_Effect->End();
}
