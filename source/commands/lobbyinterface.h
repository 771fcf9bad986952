// CLobbyInterface: what the session commands tell the game setup room, found under a fixed id so that a command
// executed on any machine reaches the room there when it exists.
#pragma once

#include "script/id.h"

class CPlayer;

class CLobbyInterface : public CReferenceObject
{
public:
  static const CID FIXED_ID;

  // Entered under the fixed id when the id registry has its tables and no other room holds it.
  CLobbyInterface();

  virtual void OnGameLaunched() = 0;
  virtual void OnPlayerAdded(const CPlayer& player) = 0;
  virtual void OnPlayerRemoved(const CPlayer& player) = 0;
  // A player's chosen country changed.
  virtual void OnCountryControllerSet(const CPlayer& player) = 0;
  virtual void OnGameReset(bool clear) = 0;
  virtual void RefreshOptionTexts() = 0;

  // The room, when one is entered under the id; null otherwise.
  static CLobbyInterface* Find();
};
