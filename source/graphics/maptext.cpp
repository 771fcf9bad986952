/*
 * Puts message texts on the running game's graphical map. The text type and the map are reached
 * through the game state's in-game controller; the map then records the text and passes it to the
 * province's object. A missing link ends the call with a result code.
 */
#include "graphics/maptext.h"

#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/ingameidler.h"
#include "scene/animatedmaptexttype.h"
#include "state/currentgamestate.h"

void CTorGraphicalMap::CreateMapText(CProvinceGraphics* object, const CAnimatedMapTextType* type, bool wait,
                                     const CTextBlock& block)
{
  // The record is kept even when there is no object to show it.
  m_MapTexts.push_back({object, type, wait, block});
  if (object != nullptr)
    object->CreateMapText(this, type, wait, block);
}

CMessageHandler::EMapTextResult ShowMessageMapText(int32_t provinceId, const CString& text)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  CTorGraphics* graphics = idler != nullptr ? idler->GetGraphics() : nullptr;
  const auto* type =
      graphics != nullptr ? dynamic_cast<CAnimatedMapTextType*>(graphics->FindObjectType("MessageMapText")) : nullptr;
  if (type == nullptr)
    return CMessageHandler::MAP_TEXT_NO_TEXT_TYPE;
  // The idler cannot be null here, as the type was found through it.
  CTorGraphicalMap* map = idler->GetGraphicalMap();
  CProvinceGraphics* object = map != nullptr ? map->GetProvinceObject(provinceId) : nullptr;
  if (object == nullptr)
    return CMessageHandler::MAP_TEXT_NO_MAP_OBJECT;
  CTextBlock block(type->GetTextBlock());
  block.SetText(text);
  map->CreateMapText(object, type, false, block);
  return CMessageHandler::MAP_TEXT_SHOWN;
}
