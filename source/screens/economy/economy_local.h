// What the economy screen's rows and windows share: an element's layout name, the player's country, localised
// texts.
#pragma once

#include "core/string.h"
#include "gui/guiobject.h"
#include "gui/guitype.h"
#include "ingame/ingameidler.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"

namespace economyview
{
// The name of the element's definition in the layout file, which the program's renaming leaves alone.
inline CString LayoutName(const CGuiObject* element)
{
  return element != nullptr && element->GetType() != nullptr ? element->GetType()->GetName() : CString();
}

inline CCountry* PlayerCountry(const CInGameIdler* controller)
{
  const CCountryTag tag = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

inline CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace economyview
