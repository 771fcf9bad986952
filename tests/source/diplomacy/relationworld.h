// The relation tests' world: the diplomacy tests' three countries, each owning a province, two factions with
// their "align_towards_" modifiers, AAA leading the axis faction.
#pragma once

#include "diplomacy/diplomacystatus.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/ideologies.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Agreements and AlignTowards turn state into plain text, so a test can take a snapshot before and
// after an action and compare the two.
class RelationTest : public DiplomacyWorldTest
{
protected:
  // The order matters: the countries come first, modifier definitions are rebuilt before the
  // static modifiers are read, and the ideologies must be loaded before Axis() can find its
  // faction.
  void SetUp() override
  {
    // A fatal failure in the base only leaves the base function; the macro makes this one stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(),
                        *MakeReader("align_towards_axis_faction = { align_towards = 1 }\n"
                                    "align_towards_allies_faction = { align_towards = 1 }\n"));
    LoadIdeologies("axis = { faction = { tag = axis_faction icon = 1 } fascistic = { } }\n"
                   "allies = { faction = { tag = allies_faction icon = 2 } social_democrat = { } }\n");
    // The province number is simply the country's own tag index, so no two countries share one.
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Tag(letters).GetCountry()->GetOwnedProvinceList().Append(Tag(letters).GetIndex());
    // Membership is held on both sides, in the faction's member list and in the country's pointer,
    // and both have to be set.
    Axis()->AddMember(Tag("AAA"));
    Tag("AAA").GetCountry()->SetFaction(Axis());
  }

  void TearDown() override
  {
    // The countries point at factions owned by the ideology database, so the pointers are cleared
    // before that database is destroyed.
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Tag(letters).GetCountry()->SetFaction(nullptr);
    DiplomacyWorldTest::TearDown();
    CIdeologyDataBase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
  }

  static CFaction* Axis() { return CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("axis_faction")); }
  static CFaction* Allies() { return CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies_faction")); }

  // Every agreement a status can hold, as text: equal texts, equal agreements.
  static std::string Agreements(const CDiplomacyStatus& status)
  {
    // Names are added in a fixed order, so a pact and an embargo read "nap embargo " whichever was
    // made first.
    std::string text;
    auto add = [&text](const char* name, bool set)
    {
      if (set)
        text += std::string(name) + " ";
    };
    add("alliance", status.HasAlliance());
    add("dependency", status.HasDependency());
    add("guarantee", status.GetGuarantee() != nullptr);
    add("nap", status.HasNap());
    add("influence", status.IsBeingInfluenced());
    add("align", status.HasAlign());
    add("recognition", status.GetRecognition() != nullptr);
    // An embargo counts when it is set directly or when only an organisation is recorded for it.
    add("embargo", status.HasEmbargo() || status.GetEmbargoOrganisation() != 0);
    add("claim", status.HasCasusBelli());
    add("defending", status.IsDefending());
    add("defended", status.IsDefended());
    return text;
  }

  // The timed "align_towards_<key>" modifiers of the country, each with its end date.
  static std::vector<std::string> AlignTowards(const char* letters)
  {
    std::vector<std::string> found;
    // Entries without a modifier are skipped. The result keeps the order of the country's own
    // list, so comparing two results compares order too.
    for (const auto& timed : Tag(letters).GetCountry()->GetTimedModifiers())
      if (const CStaticModifier* modifier = timed->GetModifier();
          modifier != nullptr && std::string(modifier->GetName().GetCharPtr()).starts_with("align_towards_"))
        found.push_back(std::string(modifier->GetName().GetCharPtr()) + " " + timed->GetDate().ToText().GetBuffer());
    return found;
  }
};
