/*
 * Combines a model and two counters, one in a layer and one free-standing, into a single avatar
 * that is shown, turned, labelled and picked as a unit. The constructor makes the parts, attaches
 * them as children and leaves them hidden until Show. Most later calls pass a value on to
 * whichever parts exist, so a missing part is simply passed over. PlaceAtProvince records the map
 * and province that PickDistance needs when it looks for the close counter in the province's
 * stacks.
 */
#include "graphics/wenavatar.h"

#include "graphics/counter.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "scene/zormeshobject.h"

#include <numbers>
#include <string>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

// The culture's own type when one of that name exists, else the generic one.
CString CounterTypeName(const CGraphics& graphics, const CString& culture, const char* suffix, const char* generic)
{
  // Type names are looked up in lower case, so a culture "Abc" with the suffix "_counter" asks for
  // "abc_counter". The generic name is returned unchecked, which leaves the caller to test that
  // the type exists.
  CString lower = culture;
  lower.ToLower();
  const CString own = lower + suffix;
  return graphics.FindObjectType(own) != nullptr ? own : CString(generic);
}

// A negative number means unknown and shows as "?", while 0 is a real value and shows as "0".
CString NumberText(int32_t value) { return value < 0 ? CString("?") : CString(std::to_string(value).c_str()); }

// The object leaves the layer it was made in (it keeps the layer as its owner, so the placement queues it there)
// and becomes the avatar's last child.
void Adopt(C3dObject* child, CScene* layer, C3dObject* avatar)
{
  if (child == nullptr)
    return;
  if (layer != nullptr)
    layer->RemoveObject(child);
  child->AttachTo(avatar);
}
} // namespace

CWenAvatar::CWenAvatar(const CString& modelType, const CString& culture, CGraphics* graphics, CScene* modelLayer,
                       CScene* counterLayer, float turnOffset)
    : m_Graphics(graphics), m_ModelLayer(modelLayer), m_CounterLayer(counterLayer), m_TurnOffset(turnOffset)
{
  // An unknown model type ends construction before any child is made, counters included.
  if (graphics == nullptr || graphics->FindObjectType(modelType) == nullptr)
    return;
  const CString counterName = CounterTypeName(*graphics, culture, "_counter", GENERIC_COUNTER);
  const CString closeName = CounterTypeName(*graphics, culture, "_counter_close", GENERIC_CLOSE_COUNTER);
  m_Model = graphics->CreateObject(modelType, modelLayer);
  Adopt(m_Model, modelLayer, this);
  // The cast proves that the type makes counters, which the static cast of the new object relies
  // on. This counter is made straight from its type, outside any layer, hence the null layer given
  // to Adopt.
  if (auto* closeType = dynamic_cast<CCounterType*>(graphics->FindObjectType(closeName)))
  {
    m_CloseCounter = static_cast<CCounterObject*>(closeType->CreateInstance());
    Adopt(m_CloseCounter, nullptr, this);
  }
  PlayAnimation("idle", false);
  if (dynamic_cast<CCounterType*>(graphics->FindObjectType(counterName)) != nullptr)
  {
    m_Counter = static_cast<CCounterObject*>(graphics->CreateObject(counterName, counterLayer));
    Adopt(m_Counter, counterLayer, this);
  }
  // Only the children are hidden here; the avatar's own Hide is not called.
  for (C3dObject* child : {static_cast<C3dObject*>(m_Model), static_cast<C3dObject*>(m_CloseCounter),
                           static_cast<C3dObject*>(m_Counter)})
    if (child != nullptr)
      child->Hide();
  RotateY(0.0f);
}

CWenAvatar::~CWenAvatar()
{
  if (m_Graphics != nullptr)
  {
    // Model and layered counter go back through the graphics object with the layers they were made
    // in. The close counter never entered a layer, so it is deleted directly.
    m_Graphics->DeleteObject(m_Model, m_ModelLayer);
    m_Graphics->DeleteObject(m_Counter, m_CounterLayer);
  }
  delete m_CloseCounter;
}

void CWenAvatar::Show()
{
  CSmallAvatarBase::Show();
  if (m_Counter != nullptr)
    m_Counter->Show();
  if (m_CloseCounter != nullptr)
    m_CloseCounter->Show();
  if (m_Model != nullptr)
    m_Model->Show();
}

void CWenAvatar::Hide()
{
  CSmallAvatarBase::Hide();
  if (m_Model != nullptr)
    m_Model->Hide();
  if (m_CloseCounter != nullptr)
    m_CloseCounter->Hide();
  if (m_Counter != nullptr)
    m_Counter->Hide();
}

// Chooses one of three tests: the layered counter alone, the close counter alone, or a ray against
// the model's mesh. The first flag wins when both are set, and -1 reports that nothing could be
// hit.
float CWenAvatar::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                               SPickRecord* record, bool probe)
{
  if (m_PickByCounter)
    return m_Counter != nullptr && m_Counter->IsVisible()
               ? m_Counter->PickDistance(x, y, view, dirX, dirY, dirZ, record, probe)
               : -1.0f;
  if (m_AlwaysCounters)
  {
    CProvinceGraphics* entry = m_Map != nullptr && m_CloseCounter != nullptr ? m_Map->GetProvinceObject(m_ProvinceId)
                                                                             : nullptr;
    // The close counter can be hit only while one of the province's unit stacks contains it. An
    // avatar that was never placed or whose counter is in no stack falls through to -1.
    if (entry != nullptr)
      for (int32_t kind = 0; kind < CProvinceGraphics::UNIT_KINDS; ++kind)
        if (const CCounterStack* stack = entry->GetStack(kind))
          for (const CCounterObject* counter : stack->GetCounters())
            if (counter == m_CloseCounter)
              return m_CloseCounter->PickDistance(x, y, view, dirX, dirY, dirZ, record, probe);
    return -1.0f;
  }
  const auto* mesh = dynamic_cast<const CZorMeshObject*>(m_Model);
  if (mesh == nullptr || view == nullptr)
    return -1.0f;
  // The inverse of the view matrix leads from camera space to the world: its last row is the
  // camera's position, and its upper three rows turn the direction without moving it. A direction
  // of (0, 0, 1) thus becomes row 2, the way the camera looks.
  Matrix4 inverse = *view;
  if (!inverse.Invert())
    return -1.0f;
  const Vector3 origin{inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
  const Vector3 direction{dirX * inverse.m[0][0] + dirY * inverse.m[1][0] + dirZ * inverse.m[2][0],
                          dirX * inverse.m[0][1] + dirY * inverse.m[1][1] + dirZ * inverse.m[2][1],
                          dirX * inverse.m[0][2] + dirY * inverse.m[1][2] + dirZ * inverse.m[2][2]};
  return mesh->IntersectRay(origin, direction, 0.0f, 1000.0f);
}

bool CWenAvatar::Detach()
{
  // The map pointer is kept; only the province is forgotten.
  m_ProvinceId = 0;
  return CSmallAvatarBase::Detach();
}

// Gives arrows and model the same angle, without the turn offset that SetFacing applies.
void CWenAvatar::RotateY(float angle)
{
  for (CCounterObject* counter : {m_Counter, m_CloseCounter})
    if (counter != nullptr && counter->GetArrow() != nullptr)
      counter->GetArrow()->SetRotationY(angle);
  if (m_Model != nullptr)
    m_Model->SetRotationY(angle);
}

void CWenAvatar::SetFacing(float angle)
{
  for (CCounterObject* counter : {m_Counter, m_CloseCounter})
    if (counter != nullptr && counter->GetArrow() != nullptr)
      counter->GetArrow()->SetRotationY(angle);
  // The offset counts in half turns and concerns the model only. With an offset of 0.5 and an
  // angle of PI the arrows stand at PI and the model at PI / 2.
  if (m_Model != nullptr)
    m_Model->SetRotationY(angle - m_TurnOffset * PI);
}

bool CWenAvatar::PlayAnimation(const CString& name, bool)
{
  // The name is stored even when nothing can play it. Having no model counts as success, whereas a
  // model that is not a mesh returns false.
  m_StateName = name;
  if (m_Model == nullptr)
    return true;
  auto* mesh = dynamic_cast<CZorMeshObject*>(m_Model);
  return mesh != nullptr && mesh->PlayAnimationById(name.GetCharPtr());
}

void CWenAvatar::PlaceAtProvince(CTorGraphicalMap* map, int32_t provinceId)
{
  // A null map leaves the earlier placement untouched.
  if (map == nullptr)
    return;
  map->PlaceObjectAtProvince(provinceId, this, true);
  m_Map = map;
  // Recorded after the placing, so that a Detach reached on the way could not leave the province
  // at 0.
  m_ProvinceId = provinceId;
}

void CWenAvatar::SetCounterState(int16_t state)
{
  if (m_CloseCounter != nullptr)
    m_CloseCounter->SetState(state);
  if (m_Counter != nullptr)
    m_Counter->SetState(state);
}

void CWenAvatar::ShowDirectionArrows(bool shown)
{
  // The flag follows only the calls made here; SetCounterArrow changes the counters without
  // touching it.
  if (shown == m_DirectionArrowsShown)
    return;
  SetCounterArrow(shown);
  m_DirectionArrowsShown = shown;
}

void CWenAvatar::SetDirectionArrowFrame(uint16_t frame)
{
  for (CCounterObject* counter : {m_Counter, m_CloseCounter})
    if (counter != nullptr && counter->GetArrow() != nullptr)
      counter->GetArrow()->SetFrame(frame);
}

void CWenAvatar::SetCombatValues(int32_t attack, int32_t defence)
{
  // An attack of 4 and a defence of -1 read "4 - ?". The second text is read back and set again,
  // so the name survives a change of values.
  const CString text = NumberText(attack) + " - " + NumberText(defence);
  for (CCounterObject* counter : {m_CloseCounter, m_Counter})
    if (counter != nullptr)
      counter->SetTexts(text, counter->GetText2());
}

void CWenAvatar::SetCounterName(const CString& name)
{
  // Only the close counter carries the name, as its second text beside the combat values. A name
  // of LABEL_CUT characters or more is cut to LABEL_CUT - 1: were the limit 10, nine characters
  // would stay whole and ten would lose the last.
  if (m_CloseCounter != nullptr)
    m_CloseCounter->SetTexts(m_CloseCounter->GetText1(),
                             name.GetLength() >= LABEL_CUT ? name.Mid(0, LABEL_CUT - 1) : name);
}

void CWenAvatar::SetSelectionLook(int32_t look)
{
  for (CCounterObject* counter : {m_Counter, m_CloseCounter})
    if (counter != nullptr)
      counter->SetSelected(look);
}

void CWenAvatar::SetHighlight(bool highlighted)
{
  for (CCounterObject* counter : {m_Counter, m_CloseCounter})
    if (counter != nullptr)
      counter->SetHighlighted(highlighted);
}

void CWenAvatar::SetCounterArrow(bool shown)
{
  // Switches the arrow through the counter itself, so unlike the turning methods it needs no test
  // for an existing arrow object here.
  for (CCounterObject* counter : {m_Counter, m_CloseCounter})
    if (counter != nullptr)
      counter->SetArrowShown(shown);
}
