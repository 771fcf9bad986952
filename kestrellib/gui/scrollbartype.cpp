/*
 * Reads a scroll bar type from a script and builds the bar's parts from it. Each value key owns
 * one bit in m_Unread, set while the key has no value; reading the key clears it. Resolve must run
 * after reading: it walks up the chain of parents and fills the keys still unread, so HasValue
 * then also covers inherited values. The Create methods look up a part type by name, build the
 * part below the given node and register it with the GUI, if there is one.
 */
#include "gui/scrollbartype.h"

#include "core/fixedpoint.h"
#include "core/log.h"
#include "gui/gui.h"
#include "gui/gui_local.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <cstdlib>
#include <vector>

namespace
{
using K = CScrollbarType::SKeys;

// The keys with a value, in the order of their unread bits; the fixed-point ones follow (FIXED_KEYS).
const SKeyField<K> VALUE_FIELDS[] = {
    {KEYWORD_TRACK, &K::track},
    {KEYWORD_SLIDER, &K::slider},
    {KEYWORD_LEFTBUTTON, &K::leftButton},
    {KEYWORD_RIGHTBUTTON, &K::rightButton},
    {KEYWORD_POSITION, &K::position},
    {KEYWORD_SIZE, &K::size},
    {KEYWORD_BORDERSIZE, &K::borderSize},
    {KEYWORD_PRIORITY, &K::priority},
    {KEYWORD_MINVALUE, &K::minValue},
    {KEYWORD_MAXVALUE, &K::maxValue},
    {KEYWORD_STARTVALUE, &K::startValue},
    {KEYWORD_STEPSIZE, &K::stepSize},
    {KEYWORD_HORIZONTAL, &K::horizontal},
    {KEYWORD_LOCKABLE, &K::lockable},
    {KEYWORD_DRAG, &K::drag},
    {KEYWORD_RANGELIMITMINICON, &K::rangeLimitMinIcon},
    {KEYWORD_RANGELIMITMAXICON, &K::rangeLimitMaxIcon},
    {KEYWORD_USERANGELIMIT, &K::useRangeLimit},
    {KEYWORD_RECOMMENDEDICON, &K::recommendedIcon},
};
constexpr int32_t FIELD_COUNT = static_cast<int32_t>(std::size(VALUE_FIELDS));
const struct
{
  int32_t keyword;
  int32_t K::*field;
} FIXED_KEYS[] = {
    {KEYWORD_RANGELIMITMIN, &K::rangeLimitMin},
    {KEYWORD_RANGELIMITMAX, &K::rangeLimitMax},
    {KEYWORD_RECOMMENDEDVALUE, &K::recommendedValue},
};
constexpr int32_t KEY_COUNT = FIELD_COUNT + static_cast<int32_t>(std::size(FIXED_KEYS));
// One bit per key: 19 from VALUE_FIELDS, then 3 from FIXED_KEYS. A key added to either table must
// raise the 22 here.
static_assert(KEY_COUNT == 22 && KEY_COUNT <= 32);

// The bit of a value key; -1 for any other key.
int32_t KeyBit(int32_t keyword)
{
  for (int32_t i = 0; i < FIELD_COUNT; ++i)
    if (VALUE_FIELDS[i].keyword == keyword)
      return i;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(FIXED_KEYS)); ++i)
    if (FIXED_KEYS[i].keyword == keyword)
      return FIELD_COUNT + i;
  return -1;
}

// The value of one key bit from another record.
void CopyKey(int32_t bit, K& to, const K& from)
{
  // Bits 19 to 21 belong to FIXED_KEYS, so bit 20 is its entry 1, rangeLimitMax.
  if (bit >= FIELD_COUNT)
  {
    to.*FIXED_KEYS[bit - FIELD_COUNT].field = from.*FIXED_KEYS[bit - FIELD_COUNT].field;
    return;
  }
  // The member pointers have different types, so the generic lambda is instantiated for each of
  // them and copies with the right one.
  std::visit([&to, &from](auto field) { to.*field = from.*field; }, VALUE_FIELDS[bit].field);
}
} // namespace

// Bits 0 to 21 start set: no key has a value yet.
CScrollbarType::CScrollbarType() : m_Unread((1u << KEY_COUNT) - 1u) {}
CScrollbarType::~CScrollbarType() = default;

void CScrollbarType::ReadFile(ScriptReader& reader)
{
  m_ChildTypes.BeginBlock();
  CGuiType::ReadFile(reader);
  m_ChildTypes.EndBlock();
}

void CScrollbarType::ReadMember(ScriptReader& reader, int32_t key)
{
  key = GetGuiKeyword(reader, key);
  const int32_t bit = KeyBit(key);
  if (bit >= 0)
  {
    if (bit < FIELD_COUNT)
      ReadKeyField(reader, key, m_Keys, VALUE_FIELDS);
    else
    {
      CFixedPoint value;
      if (reader.ReadFixedPoint(value))
        m_Keys.*FIXED_KEYS[bit - FIELD_COUNT].field = value.GetRaw();
    }
    // Cleared even if the fixed-point read gave nothing: a key that is present counts as set, and
    // Resolve won't take the parent's value for it.
    m_Unread &= ~(1u << bit);
    return;
  }
  CGuiType* child = nullptr;
  switch (key)
  {
  // The parent's name has no bit and is not inherited; Resolve follows it from type to type
  // instead.
  case KEYWORD_PARENT:
    reader.ReadString(m_Keys.parent);
    return;
  case KEYWORD_GUIBUTTONTYPE:
    child = new CGuiButtonType;
    break;
  case KEYWORD_ICONTYPE:
    child = new CIconType;
    break;
  default:
    CGuiType::ReadMember(reader, key);
    return;
  }
  child->SetOrigin(reader, GetGraphics(), GetGui());
  reader.ReadObject(*child);
  m_ChildTypes.Add(child);
}

CPersistent* CScrollbarType::CreateElement(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_GUIBUTTONTYPE)
    return CFactory::CreateElement(reader, key);
  CGuiType* button = new CGuiButtonType;
  button->SetOrigin(reader, GetGraphics(), GetGui());
  return button;
}

bool CScrollbarType::HasValue(int32_t keyword) const
{
  const int32_t bit = KeyBit(keyword);
  // The test for -1 must come first, since a shift by a negative count is undefined.
  return bit >= 0 && (m_Unread & (1u << bit)) == 0;
}

const CScrollbarType* CScrollbarType::FindParent(const CString& name, const CString& own,
                                                 const CGuiTypeTable* table) const
{
  // An empty name or the type's own name, in any ASCII case, ends the chain.
  if (name.IsEmpty() || EqualsAsciiCaseFolded(name.GetStdString(), own.GetStdString()))
    return nullptr;
  // The nearest scope wins: own child types, then the table, then the GUI. A type of another kind
  // under that name fails the cast and the search goes on.
  if (const auto* child = dynamic_cast<const CScrollbarType*>(m_ChildTypes.Find(name)))
    return child;
  if (table != nullptr)
    if (const auto* type = dynamic_cast<const CScrollbarType*>(table->Find(name)))
      return type;
  return GetGui() != nullptr ? dynamic_cast<const CScrollbarType*>(GetGui()->GetType(name)) : nullptr;
}

void CScrollbarType::Resolve(const CGuiTypeTable& table)
{
  // Done before the walk, which can return early on a loop of parents.
  m_ChildTypes.ForEach([this](CGuiType* child) { child->Resolve(m_ChildTypes); });
  // Stops a loop that doesn't pass through this type's name, such as A to B to C to B, which would
  // never end while a key stays unread.
  std::vector<const CScrollbarType*> seen{this};
  for (const CScrollbarType* parent = FindParent(m_Keys.parent, GetName(), &table); parent != nullptr && m_Unread != 0;
       parent = FindParent(parent->m_Keys.parent, GetName(), &table))
  {
    for (const CScrollbarType* type : seen)
      if (type == parent)
        return;
    seen.push_back(parent);
    // The nearest parent with a value wins, as copying clears the bit. A key the parent lacks too
    // stays set for the next one up, so the parent need not be resolved first.
    for (int32_t bit = 0; bit < KEY_COUNT; ++bit)
      if ((m_Unread & (1u << bit)) != 0 && (parent->m_Unread & (1u << bit)) == 0)
      {
        CopyKey(bit, m_Keys, parent->m_Keys);
        m_Unread &= ~(1u << bit);
      }
  }
}

template <typename T> T* CScrollbarType::FindPartType(const CString& name) const
{
  auto* type = dynamic_cast<T*>(m_ChildTypes.Find(name));
  // With no table here, the parent is sought among the child types and then in the GUI.
  if (type == nullptr)
    if (const CScrollbarType* parent = FindParent(m_Keys.parent, GetName(), nullptr))
      type = dynamic_cast<T*>(parent->m_ChildTypes.Find(name));
  if (type == nullptr)
    KLOG_AT("scrollbartype", 180, LOG_KESTREL_ERROR)
        << "Scroll bar type '" << GetName() << "' has no part type '" << name << "'" << std::endl;
  return type;
}

CPlainSpriteButton* CScrollbarType::CreateTrack(const CString& name, C2dObject* parent) const
{
  CGuiButtonType* type = FindPartType<CGuiButtonType>(name);
  if (type == nullptr)
    return nullptr;
  CPlainSpriteButton* track = type->CreatePlainButton(GetGraphics(), GetGui(), parent);
  if (GetGui() != nullptr)
    GetGui()->AddObject(track);
  return track;
}

CTextButton* CScrollbarType::CreateArrow(const CString& name, C2dObject* parent) const
{
  CGuiButtonType* type = FindPartType<CGuiButtonType>(name);
  if (type == nullptr)
    return nullptr;
  CTextButton* arrow = type->CreateButton(GetGraphics(), GetGui(), parent, m_Keys.size.x, m_Keys.size.y);
  if (GetGui() != nullptr)
    GetGui()->AddObject(arrow);
  return arrow;
}

CTooltipSpriteButton* CScrollbarType::CreateSlider(const CString& name, C2dObject* parent) const
{
  CGuiButtonType* type = FindPartType<CGuiButtonType>(name);
  if (type == nullptr)
    return nullptr;
  CTooltipSpriteButton* slider = type->CreateTooltipButtonFromType(GetGraphics(), GetGui(), parent);
  if (GetGui() != nullptr)
    GetGui()->AddObject(slider);
  return slider;
}

CIcon* CScrollbarType::CreateIndicator(const CString& name, C2dObject* parent, uint32_t offset) const
{
  CIconType* type = FindPartType<CIconType>(name);
  if (type == nullptr)
    return nullptr;
  CIcon* icon = type->CreateIcon(GetGraphics(), GetGui(), parent, nullptr, m_Keys.size.x, m_Keys.size.y);
  // The halves are added apart, so a carry or a negative x can't spill into y. An icon at (4, 2)
  // with offset (10, 0) lands at (14, 2).
  icon->SetPosition(PackPosition(PackedX(icon->GetPosition()) + PackedX(offset),
                                 PackedY(icon->GetPosition()) + PackedY(offset)));
  if (GetGui() != nullptr)
    GetGui()->AddObject(icon);
  return icon;
}

int32_t CScrollbarType::SnapToStep(int32_t value, int32_t minimum, int32_t maximum, int32_t step, int32_t count)
{
  // With a step of 1 each value in the range is a position, so clamping is enough and count is not
  // used.
  if (step == 1)
    return value < minimum ? minimum : value > maximum ? maximum : value;
  // Also keeps a step of 0 away from the division below.
  if (step <= 0 || count <= 1 || value <= minimum)
    return minimum;
  // The nearest of the positions below and above; the lower wins a tie.
  const int64_t offset = static_cast<int64_t>(value) - minimum;
  int64_t k = offset / step;
  // With minimum 0 and step 300, value 450 gives k = 1 and compares 150 with 150, so it stays at
  // 300; 451 compares 151 with 149 and moves up to 600.
  if (offset - k * step > (k + 1) * step - offset)
    ++k;
  // The count sets the top here, not maximum: with minimum 0, step 300 and count 4, a value of
  // 1200 gives k = 4, cut to 3, so 900.
  if (k > count - 1)
    k = count - 1;
  return static_cast<int32_t>(minimum + k * step);
}

CScrollbar* CreateScrollbarFromType(CScrollbarType* type, CGraphics* graphics, CGui* gui, C2dObject* parent)
{
  if (type == nullptr)
    return nullptr;
  const CPoint<int32_t>& at = type->GetKeys().position;
  auto* bar = new CScrollbar(type, graphics, gui, PackPosition(at.x, at.y));
  // The bar itself is not added to the GUI here, unlike the parts built above.
  bar->SetParentObject(parent);
  return bar;
}
