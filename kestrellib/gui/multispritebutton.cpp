/*
 * Splits a ";"-separated list into sprites laid over the button's picture in a grid, then keeps
 * them in step with the button. The sprites are children of the picture, so a change of picture
 * has to detach and reattach them. They are held in one vector until the destructor releases them.
 */
#include "gui/multispritebutton.h"

#include "scene/2dobject.h"
#include "scene/graphics.h"

#include <sstream>

namespace
{
// A sprite holds its texture, and knows its size, only while shown: a hidden one is shown for the measure.
void MeasureShown(C2dObject* sprite, uint16_t& width, uint16_t& height)
{
  const bool hidden = !sprite->IsVisible();
  if (hidden)
    sprite->Show();
  sprite->GetExtent(width, height);
  if (hidden)
    sprite->Hide();
}
} // namespace

CMultiSpriteButton::~CMultiSpriteButton()
{
  for (C2dObject*& sprite : m_ExtraSprites)
    ReleaseSprite(GetGraphics(), sprite);
}

void CMultiSpriteButton::AddSprites(const CString& spriteTypes)
{
  CGraphics* graphics = GetGraphics();
  if (graphics == nullptr || m_Picture == nullptr)
    return;
  std::vector<CString> names;
  std::istringstream list(spriteTypes.GetStdString());
  for (std::string name; std::getline(list, name, ';');)
    names.emplace_back(name.c_str());
  const int32_t n = static_cast<int32_t>(names.size());
  uint16_t pictureWidth = 0;
  uint16_t pictureHeight = 0;
  MeasureShown(m_Picture, pictureWidth, pictureHeight);
  for (int32_t i = 0; i < n; ++i)
  {
    C2dObject* sprite = graphics->CreateSprite(names[i], m_Picture, false, CString());
    if (sprite == nullptr)
      continue;
    uint16_t width = 0;
    uint16_t height = 0;
    sprite->Show();
    sprite->GetExtent(width, height);
    if (width == 0 || height == 0)
    {
      graphics->Remove2dObject(sprite, false);
      continue;
    }
    const int32_t rows = pictureHeight / height;
    // A picture lower than the sprite has no whole row: the sprite takes the one row there is.
    const int32_t rowCount = rows > 0 ? rows : 1;
    // The index counts names, so a skipped sprite leaves its cell empty. With a 100x40 picture and
    // four 20x20 sprites there are 2 rows and 2 columns, the step is (100 - 20) / 2 = 40, and the
    // positions are (0,20), (0,0), (40,20), (40,0).
    const int32_t column = i / rowCount;
    const int32_t columns = n / rowCount;
    const int32_t rowFromBottom = rowCount - (i % rowCount + 1);
    // Fewer names than rows give zero columns; they all stand in column 0, so the step can be 0.
    const int32_t columnStep = columns != 0 ? (pictureWidth - width) / columns : 0;
    sprite->SetPosition(columnStep * column, rowFromBottom * height);
    sprite->SetState(1);
    m_ExtraSprites.push_back(sprite);
  }
}

void CMultiSpriteButton::RefreshLook(CMouse* input)
{
  CTextButton::RefreshLook(input);
  const int32_t look = GetLook();
  // For a look outside 1 to 4 the extra sprites keep their last state.
  if (look < 1 || look > 4)
    return;
  for (C2dObject* sprite : m_ExtraSprites)
    sprite->SetState(static_cast<int16_t>(look));
}

bool CMultiSpriteButton::SetSpriteType(const CString& name)
{
  // Detached before the base call, so that none hangs below the old picture while it is being
  // exchanged.
  for (C2dObject* sprite : m_ExtraSprites)
    sprite->Detach();
  const bool changed = CTextButton::SetSpriteType(name);
  if (m_Picture != nullptr)
    for (C2dObject* sprite : m_ExtraSprites)
      sprite->AttachTo(m_Picture);
  return changed;
}
