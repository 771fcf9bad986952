// CPeaceOfferDiplomacyDialogue: the player writes a peace proposal of the player's country to an enemy: offered (the
// player's country gives the terms) or demanded (the enemy gives them), with provinces and regions picked on the map
// and vassals, nations, cores and overall goals ticked in the list. It shows the war score, the situation in words
// and the chance of acceptance; Agree posts the proposal as a command (the only way it reaches the game), Decline
// drops it, and both give the map back and return to the screen that was open before. The dialog works on its own
// copy of the proposal; besides the map's picking it changes only this machine's peace term values of the actor,
// which it gives back as it found them when it closes.
#pragma once

#include "diplomacy/peaceaction.h"
#include "gui/observers.h"
#include "ingame/tordialog.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CGuiListbox;
class CInGameIdler;
class CPeaceOfferItem;
class CTorGraphicalMap;
class CWar;

class CPeaceOfferDiplomacyDialogue : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "PeaceOfferDiplomacyDialog";
  // The map's pick mode while the dialog is open and its highlight colour.
  static constexpr int32_t PICK_MODE = 4;
  // Sort keys of the term list: 0 name, 1 cost, 2 prestige, 3 infamy.
  enum ESortKey : int32_t
  {
    SORT_NAME = 0,
    SORT_COST = 1,
    SORT_PRESTIGE = 2,
    SORT_INFAMY = 3,
  };

  // The owner is not owned; the caller keeps its proposal. The dialog opens in offer mode with the province terms
  // and the map in pick mode; placing, showing and registering it are the opener's.
  CPeaceOfferDiplomacyDialogue(CInGameIdler* owner, const CPeaceAction& proposal);
  ~CPeaceOfferDiplomacyDialogue() override;

  // The chance text, the term list kept in step with the map's picks, "AgreeButton" disabled while every province of
  // the recipient is highlighted; whether the dialog is still open. A proposal at level 0 (no war left) declines.
  bool Update() override;
  void GetTooltip(SToolTipText& result, CGuiObject* object) override;
  // Dated today and posted once; the map given back, the view before shown again, closed.
  void OnAgree() override;
  void OnDecline() override;
  // The proposal may be sent (level 3 and up).
  bool IsValid() const override;

  void SetOfferMode();
  void SetDemandMode();
  void ShowProvinceTerms();
  void ShowRegionTerms();
  void ShowReleaseTerms();
  void ShowLiberateTerms();
  void ShowAbolishCoreTerms();
  void ShowGoalTerms();

  int32_t GetMode() const { return m_Mode; }
  int32_t GetTermKind() const { return m_TermKind; }
  const CCountryTag& GetListedCountry() const { return m_ListedCountry; }
  int32_t GetWarScore() const { return m_WarScore; }
  int32_t GetSortKey() const { return m_SortKey; }
  CPeaceAction& GetProposal() { return *m_Proposal; }
  const CPeaceAction& GetProposal() const { return *m_Proposal; }
  CTorGraphicalMap* GetGraphicalMap() const;
  // The entries of "offer_list", in the list's order.
  std::vector<CPeaceOfferItem*> GetEntries() const;
  // The war between actor and recipient has its "is_def_limited" flag.
  bool IsDefenderLimitedWar() const;

  // The band of the war score: "PEACEDESC_MARGINAL", "PEACEDESC_CLEAR", "PEACEDESC_UNDECIDED" or
  // "PEACEDESC_OVERWHELMING"; and the "SCORE" argument's key beyond ±10 (null between).
  static const char* GetDescriptionKey(int32_t warScore);
  static const char* GetScoreKey(int32_t warScore);
  // The goal's row may be ticked at this war score.
  static bool IsGoalAvailable(int32_t goal, int32_t warScore);

private:
  void SetMode(int32_t mode);
  void ShowTerms(int32_t kind, bool regionPicking, bool provincePicking);
  void RefreshDescription();
  void RefreshChanceText();
  void SyncWithMap();
  void RebuildTermList();
  void UpdateGoalAvailability();
  // The map's lists and switches emptied and the actor's values as this dialog found them.
  void ReleaseMap();
  // ReleaseMap, then the selected province let go, the map mode and the screen before shown again.
  void GiveMapBack();
  void ReadWarScore();
  void DisableMapTermsInLimitedWar();
  void ShowCountryMapMode(const CCountryTag& tag) const;
  const CWar* FindWar() const;
  CGuiListbox* GetOfferList() const;
  void EnableButton(const char* name, bool enabled) const;

  CInGameIdler* m_Owner;
  int32_t m_Mode = CPeaceAction::PEACEMODE_OFFER;
  int32_t m_TermKind = CPeaceAction::TERMS_PROVINCES;
  std::unique_ptr<CPeaceAction> m_Proposal;
  CCountryTag m_ListedCountry;
  int32_t m_SortKey = SORT_NAME;
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_OfferGlue{this, &CPeaceOfferDiplomacyDialogue::SetOfferMode};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_DemandGlue{this, &CPeaceOfferDiplomacyDialogue::SetDemandMode};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_ProvincesGlue{this,
                                                                     &CPeaceOfferDiplomacyDialogue::ShowProvinceTerms};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_ReleaseGlue{this,
                                                                   &CPeaceOfferDiplomacyDialogue::ShowReleaseTerms};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_CoresGlue{this,
                                                                 &CPeaceOfferDiplomacyDialogue::ShowAbolishCoreTerms};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_RegionsGlue{this, &CPeaceOfferDiplomacyDialogue::ShowRegionTerms};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_LiberateGlue{this,
                                                                    &CPeaceOfferDiplomacyDialogue::ShowLiberateTerms};
  CButtonObserverGlue<CPeaceOfferDiplomacyDialogue> m_GoalsGlue{this, &CPeaceOfferDiplomacyDialogue::ShowGoalTerms};
  int32_t m_WarScore = 0;
  // The actor's peace term values when the dialog opened, given back when it closes.
  std::array<float, CPeaceAction::TERM_KIND_COUNT> m_FoundTermValues{};
  // The country screen open when the dialog opened (-1 none), shown again when it closes.
  int32_t m_ViewBefore = -1;
  bool m_MapModePushed = false;
  bool m_MapGivenBack = false;
};
