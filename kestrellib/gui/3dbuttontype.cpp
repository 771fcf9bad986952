/*
 * Reads the keys of a 3D button type from script, fills the gaps from its parent types and builds
 * buttons from the result. ReadMember stores the keys as written, Resolve then needs the table of
 * types to walk the parents, and Create3dButtonFromType localises the texts and hands everything
 * over in one SArgs. Resolve has to run before a button is built, or inherited keys are still
 * empty.
 */
#include "gui/3dbuttontype.h"

#include "core/log.h"
#include "gui/3dbutton.h"
#include "gui/packedposition.h"
#include "gui/gui_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void C3dButtonType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_BUTTONMESH, &K::mesh},
      {KEYWORD_TEXTUREFILE, &K::texture},
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_TEXT, &K::text},
      {KEYWORD_BUTTONTEXT, &K::text},
      {KEYWORD_FONT, &K::font},
      {KEYWORD_BUTTONFONT, &K::font},
      {KEYWORD_TOOLTIP, &K::tooltip},
      {KEYWORD_TOOLTIPTEXT, &K::tooltipText},
      {KEYWORD_DELAYEDTOOLTIPTEXT, &K::delayedTooltipText},
      {KEYWORD_PARENT, &K::parent},
  };
  key = GetGuiKeyword(reader, key);
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  // The 3D position is a plain array of floats and is read apart from the field table; keys known
  // to neither go to the base class.
  if (key == KEYWORD_3DPOSITION)
    ReadPosition3d(reader, m_Keys.position3d);
  else
    CGuiType::ReadMember(reader, key);
}

void C3dButtonType::Resolve(const CGuiTypeTable& table)
{
  SKeys& k = m_Keys;
  const auto positionSet = [&k] { return k.position.x >= 0 && k.position.y >= 0; };
  // The order must match that of the from array below, as the two are paired by index. Texture and
  // 3D position are in neither, so they are not inherited.
  CString* const strings[] = {&k.mesh, &k.tooltipText, &k.delayedTooltipText, &k.tooltip, &k.text, &k.font};
  const auto allSet = [&] {
    for (const CString* key : strings)
      if (key->IsEmpty())
        return false;
    return positionSet();
  };
  // A type without a parent also leaves here, so the default texts at the end are not applied to
  // it.
  if (k.parent.IsEmpty() || allSet())
    return;
  CParentChain<C3dButtonType> chain(*this, table);
  for (const C3dButtonType* parent = chain.Next(); parent != nullptr && !allSet(); parent = chain.Next())
  {
    const SKeys& p = parent->m_Keys;
    const CString* const from[] = {&p.mesh, &p.tooltipText, &p.delayedTooltipText, &p.tooltip, &p.text, &p.font};
    // Only empty keys are filled, so the nearest parent that has a key wins over those further up.
    for (size_t i = 0; i < std::size(strings); ++i)
      if (strings[i]->IsEmpty())
        *strings[i] = *from[i];
    // The position is taken as a pair: (-1, 40) under a parent with (200, 10) becomes (200, 10),
    // losing the 40. If the parent's is negative too, the next parent is tried.
    if (!positionSet())
      k.position = p.position;
  }
  // The keys gathered before the chain broke are kept, and the defaults below fill what is still
  // empty.
  if (!chain.GetBrokenName().IsEmpty())
    KLOG(LOG_KESTREL_ERROR) << "Unexpected parent '" << chain.GetBrokenName() << "' of 3D button type '" << GetName()
                            << "': no 3D button type, or one that leads back into the chain" << std::endl;
  if (k.tooltip.IsEmpty())
    k.tooltip = "NOTOOLTIP";
  if (k.tooltipText.IsEmpty())
    k.tooltipText = "Please add Text";
  if (k.delayedTooltipText.IsEmpty())
    k.delayedTooltipText = "Please add Text To the delayTooltip";
}

CString C3dButtonType::GetCaptionText() const { return LocaliseKey(m_Keys.text); }

CString C3dButtonType::GetTooltipText() const { return LocaliseKey(m_Keys.tooltipText); }

CString C3dButtonType::GetDelayedTooltipText() const { return LocaliseKey(m_Keys.delayedTooltipText); }

C3dButton* C3dButtonType::Create3dButtonFromType(CGraphics* graphics, CGui* gui, CScene* scene)
{
  C3dButton::SArgs args;
  args.mesh = m_Keys.mesh;
  args.texture = m_Keys.texture;
  args.font = m_Keys.font;
  args.caption = GetCaptionText();
  args.tooltipKey = m_Keys.tooltip;
  args.tooltipText = GetTooltipText();
  args.delayedTooltipText = GetDelayedTooltipText();
  args.position = PackPosition(m_Keys.position.x, m_Keys.position.y);
  for (int i = 0; i < 3; ++i)
    args.position3d[i] = m_Keys.position3d[i];
  return new C3dButton(this, graphics, gui, scene, args);
}
