/*
 * Looks up the player's default name once, at construction, through the display grammar.
 */
#include "ingame/localplayersetup.h"

#include "text/localisedtext.h"

CLocalPlayerSetup::CLocalPlayerSetup() : name(GetText(TEXT_TAG, CString("FE_PLAYER")).ToString(GetDisplayGrammar())) {}
