// What the unilateral and answered diplomatic action kinds share when they execute: the result message chosen
// by the local player's part in the action, its sound, and the relations they make and end.
#pragma once

#include "messages/messagevalue.h"

#include <memory>

class CDiplomaticAction;
class CRelation;

// The three message types of one result: for the local player as the actor, as the recipient, and for anyone
// else; a null type sends nothing to that player.
struct SActionMessages
{
  const char* asActor;
  const char* asRecipient;
  const char* asOther;
};

// Where the message points: the acting capital of the other party (the recipient's for the actor, the actor's
// for everyone else), or always the recipient's.
enum class EMessagePlace
{
  OTHER_PARTY,
  RECIPIENT,
};

// The action's message variables with "MESSENGER", the chancellery's heading, appended.
TextVariableList MakeChancelleryVariables(const CDiplomaticAction& action);

// Hands the result message to the local player's message handler; the sound, when given, plays only for the
// actor's player and only when it is not playing already.
void SendActionResult(const CDiplomaticAction& action, const SActionMessages& types, const TextVariableList& variables,
                      EMessagePlace place = EMessagePlace::OTHER_PARTY, const char* actorSound = nullptr);

// Puts the relation, initialised by its maker, into effect and hands it to the game's register.
void AddAppliedRelation(std::unique_ptr<CRelation> relation);
// Takes the relation out of effect and out of the register, and destroys it; nothing for null.
void EndAppliedRelation(CRelation* relation);

class CInGameIdler;
// A proposal of the action's kind that waits for an answer asks the local player through its request dialog.
void AskThroughRequestDialog(CInGameIdler* idler, const CDiplomaticAction& action);

class CSubUnitDefinition;
class CCountryTag;
// The parallel construction orders of serial units of the licensed type that the builder receives at its acting
// capital, to the designer's design. An execution that runs on every machine makes them once: the machine that
// issues the clock's ticks posts them, and they reach the others as commands.
void PostLicensedConstruction(const CCountryTag& builder, const CCountryTag& designer,
                              const CSubUnitDefinition& type, int32_t serial, int32_t parallel);

// The localised text of the key, in the display grammar.
CString LocaliseKey(const char* key);
// The localised text whose key is the country's name: how request texts name a country.
CString LocalisedCountryName(const CCountryTag& tag);
// "DIP_PRESTIGECOST" with the cost printed with two decimals.
CString CostLine(CFixedPoint cost);
