// The messages' floating texts on the running game's graphical map.
#pragma once

#include "messages/messagehandler.h"

// The message handler's map text: the graphics' "MessageMapText" type, its text block given the text, made
// over the province's object on the in-game controller's graphical map. The program sets it as the handler's
// map text maker.
CMessageHandler::EMapTextResult ShowMessageMapText(int32_t provinceId, const CString& text);
