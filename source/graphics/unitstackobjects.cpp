/*
 * Wraps shields and counter stacks of the map scene in small adapters, so that the provinces' unit
 * stacks can move, show and hide them through IUnitStackObject alone. Both create methods end in
 * Register, which stores the adapter under its own address and hands back a raw pointer that stays
 * valid until DeleteObject. A deleted shield waits in m_FreeShields, where CreateShield looks
 * before it makes a new one; a deleted counter stack is destroyed.
 */
#include "graphics/unitstackobjects.h"

#include "graphics/counter.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/shield.h"
#include "graphics/torgraphics.h"
#include "graphics/unitcounters.h"
#include "map/provincetemplate.h"
#include "unit/unit.h"

namespace
{
// One scene object behind the map's view of it.
template <typename TObject> class TStackObject : public IUnitStackObject
{
public:
  explicit TStackObject(std::unique_ptr<TObject> object) : m_Object(std::move(object)) {}
  ~TStackObject() override { m_Object->Detach(); }

  void SetPosition(const SStackVector& position) override
  {
    // Only the translation is replaced, so a rotation or scale already in the local matrix
    // survives the move. The height goes in as the second coordinate.
    Matrix4 local = m_Object->GetLocalMatrix();
    local.SetTranslation({position.x, position.height, position.z});
    m_Object->SetLocalMatrix(local);
  }
  void Show() override { m_Object->Show(); }
  void Hide() override { m_Object->Hide(); }
  TObject& Get() const { return *m_Object; }

protected:
  std::unique_ptr<TObject> m_Object;
};

class CStackShield : public TStackObject<CShield3dObject>
{
public:
  using TStackObject::TStackObject;
  void SetState(int32_t state) override { m_Object->SetFrame(static_cast<uint16_t>(state)); }
  // Detached and hidden until it is set up for another unit.
  void Release()
  {
    m_Object->Detach();
    m_Object->Hide();
  }
};

class CStackCounters : public TStackObject<CCounterStack>
{
public:
  using TStackObject::TStackObject;
  void SetGrouped(bool grouped) override { m_Object->SetGrouped(grouped); }
};
} // namespace

CUnitStackObjects::CUnitStackObjects(CTorGraphics* graphics, CProvinceManager* manager)
    : m_Graphics(graphics), m_Manager(manager)
{
}

CUnitStackObjects::~CUnitStackObjects() = default;

IUnitStackObject* CUnitStackObjects::Register(std::unique_ptr<IUnitStackObject> object,
                                              const CProvinceTemplate& provinceTemplate)
{
  IUnitStackObject* held = object.get();
  m_Objects.emplace(held, std::move(object));
  // Without a manager or an entry for the province the object is still registered, but hangs under
  // no parent.
  if (CProvinceGraphics* entry = m_Manager != nullptr ? m_Manager->Get(provinceTemplate.GetId()) : nullptr)
    FindSceneObject(held)->AttachTo(&entry->GetProvinceObject());
  return held;
}

IUnitStackObject* CUnitStackObjects::CreateShield(const CProvinceTemplate& provinceTemplate, const CUnit& unit)
{
  if (m_Graphics == nullptr)
    return nullptr;
  std::unique_ptr<IUnitStackObject> held;
  if (m_FreeShields.empty())
    held = std::make_unique<CStackShield>(std::make_unique<CShield3dObject>(
        m_Graphics, &m_Graphics->GetFlagTextureMap(), nullptr, true, SHIELD_WIDTH, SHIELD_HEIGHT));
  else
  {
    held = std::move(m_FreeShields.back());
    m_FreeShields.pop_back();
  }
  // The cast holds because DeleteObject puts nothing but CStackShield into m_FreeShields.
  CShield3dObject& shield = static_cast<CStackShield&>(*held).Get();
  if (shield.GetTag() != unit.GetOwner())
    shield.SetTag(unit.GetOwner());
  shield.SetFrame(unit.IsRetreating() ? 2 : 1);
  // A reused shield still carries its last unit's tag, frame and place, and Release left it
  // hidden; all four are set anew here.
  shield.SetLocalMatrix(Matrix4());
  shield.Show();
  return Register(std::move(held), provinceTemplate);
}

IUnitStackObject* CUnitStackObjects::CreateCounterStack(const CProvinceTemplate& provinceTemplate)
{
  auto stack = std::make_unique<CCounterStack>();
  stack->Hide();
  return Register(std::make_unique<CStackCounters>(std::move(stack)), provinceTemplate);
}

void CUnitStackObjects::DeleteObject(IUnitStackObject* object)
{
  // The pointer is looked up by address before it is used, so null or an object already deleted
  // changes nothing.
  const auto found = m_Objects.find(object);
  if (found == m_Objects.end())
    return;
  // Units step from province to province all the time: their shields are kept for the next ones.
  if (auto* shield = dynamic_cast<CStackShield*>(found->second.get()))
  {
    shield->Release();
    m_FreeShields.push_back(std::move(found->second));
  }
  // For a shield this removes an entry whose pointer has been moved out; for a counter stack it
  // destroys the object, which detaches itself.
  m_Objects.erase(found);
}

bool CUnitStackObjects::HasCounter(const CUnit& unit)
{
  return m_Graphics != nullptr &&
         dynamic_cast<CCounterType*>(m_Graphics->FindObjectType(CUnitCounters::GetTypeName(unit.GetUnitKind()))) !=
             nullptr;
}

CGraphicalObject* CUnitStackObjects::FindSceneObject(const IUnitStackObject* object) const
{
  // The address must be known to the map before the casts below may read the object.
  if (m_Objects.count(object) == 0)
    return nullptr;
  if (const auto* shield = dynamic_cast<const CStackShield*>(object))
    return &shield->Get();
  if (const auto* stack = dynamic_cast<const CStackCounters*>(object))
    return &stack->Get();
  return nullptr;
}
