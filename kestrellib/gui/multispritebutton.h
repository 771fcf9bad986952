// CMultiSpriteButton: the second further button a "guiButtonType" builds, for a window's
// "multiSpriteButtonType" children: a text button with extra sprites laid in a grid over its picture, each
// showing the button's state as the picture does.
#pragma once

#include "gui/textbutton.h"

#include <vector>

class CMultiSpriteButton : public CTextButton
{
public:
  using CTextButton::CTextButton;
  // The extra sprites go back to the graphics object.
  ~CMultiSpriteButton() override;

  // The sprite types of the ";"-separated list, filled from the bottom row up, column by column, each row as
  // high as the sprite and the columns spread over the picture's width. A sprite without size is not kept.
  void AddSprites(const CString& spriteTypes);
  // The text button's look; every extra sprite shows 1 up, 2 down, 3 over, 4 disabled.
  void RefreshLook(CMouse* input) override;
  // The extra sprites move over to the new picture.
  bool SetSpriteType(const CString& name) override;

  const std::vector<C2dObject*>& GetExtraSprites() const { return m_ExtraSprites; }

private:
  std::vector<C2dObject*> m_ExtraSprites;
};
