// CPeaceOffer: a record of peace terms between the two sides of a war, on its own: demand or offer, annexation,
// vassalisation, money, provinces to cede, cores to give up, vassals and countries to release. It names the
// winning and losing sides, the provinces the winners may ask for, the terms' worth against the war score and
// their text.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>

class CProvince;

class CPeaceOffer : public CPersistent
{
public:
  CPeaceOffer() = default;
  CPeaceOffer(const CPeaceOffer&) = delete;
  CPeaceOffer& operator=(const CPeaceOffer&) = delete;

  // The flags, the treasury and the four term lists of the other offer; not its sides.
  void Assign(const CPeaceOffer& other);

  bool IsDemand() const { return m_Demand; }
  void SetDemand(bool demand) { m_Demand = demand; }
  bool IsAnnex() const { return m_Annex; }
  void SetAnnex(bool annex) { m_Annex = annex; }
  bool IsVassal() const { return m_Vassal; }
  void SetVassal(bool vassal) { m_Vassal = vassal; }
  bool IsBetter() const { return m_Better; }
  int32_t GetTreasury() const { return m_Treasury; }
  void SetTreasury(int32_t treasury) { m_Treasury = treasury; }

  // Provinces by id, countries by tag; a term held twice is held once.
  void AddProvince(int32_t id);
  void RemoveProvince(int32_t id) { m_Provinces.Remove(id); }
  bool ContainsProvince(int32_t id) const { return m_Provinces.Contains(id); }
  void AddCore(int32_t id);
  void RemoveCore(int32_t id) { m_Cores.Remove(id); }
  bool ContainsCore(int32_t id) const { return m_Cores.Contains(id); }
  void AddReleaseVassal(const CCountryTag& tag);
  void RemoveReleaseVassal(const CCountryTag& tag) { m_ReleaseVassals.Remove(tag); }
  bool ContainsReleaseVassal(int32_t index) const;
  void AddReleaseCountry(const CCountryTag& tag);
  void RemoveReleaseCountry(const CCountryTag& tag) { m_ReleaseCountries.Remove(tag); }
  bool ContainsReleaseCountry(int32_t index) const;
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }
  const CList<int32_t>& GetCores() const { return m_Cores; }
  const CList<CCountryTag>& GetReleaseVassals() const { return m_ReleaseVassals; }
  const CList<CCountryTag>& GetReleaseCountries() const { return m_ReleaseCountries; }

  // The winners and losers of the war between the two (an offer's winners are the recipient's side): a side
  // whole when the given country leads it, else that country alone; both empty without a war.
  void SetSides(const CCountryTag& actor, const CCountryTag& recipient);
  const CList<CCountryTag>& GetWinners() const { return m_Winners; }
  const CList<CCountryTag>& GetLosers() const { return m_Losers; }

  // What the terms are worth in war value; a treasury makes it at least 1.
  int32_t GetTermsValue() const;
  // A demand with a term, its value below the actor's war score less 40 (a score of 41 at least).
  void UpdateBetter(const CCountryTag& actor, const CCountryTag& recipient);
  // The winner that receives a ceded province: its controller among the winners, else the first holding a core
  // on it unless the first winner does, else the first winner.
  CCountryTag GetBeneficiary(const CProvince& province) const;
  // Whether its owner may cede the province that is its capital.
  static bool IsCapitalCedable(const CProvince& province);

  // Appended to the list: the losers' provinces the winners may ask for.
  void CollectCedableProvinces(const CCountryTag& actor, const CCountryTag& recipient, CList<int32_t>& provinces);
  // The first loser's vassals whose capital is not ceded.
  void CollectReleasableVassals(const CCountryTag& actor, const CCountryTag& recipient, CList<CCountryTag>& vassals);
  // The first loser's cores that another country owns.
  void CollectLostCores(const CCountryTag& actor, const CCountryTag& recipient, CList<int32_t>& cores);
  // The first loser's possible puppets that hold land not ceded, controlled by the first loser or a winner.
  void CollectLiberableCountries(const CCountryTag& actor, const CCountryTag& recipient,
                                 CList<CCountryTag>& countries);

  // The terms as the local player reads them.
  CString GetTermsText(const CCountryTag& actor, const CCountryTag& recipient) const;

  // "demand", "annex", "better", "vassal", "treasury", then one "province", "core", "releasevassal" and
  // "country" per term.
  void WriteMembers(ScriptWriter& writer) const override;
  // Province ids outside the game's table and tags of no country are reported and left out.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool HasTerm() const;

  bool m_Demand = false;
  bool m_Annex = false;
  bool m_Better = false;
  CList<int32_t> m_Provinces;
  CList<int32_t> m_Cores;
  int32_t m_Treasury = 0;
  bool m_Vassal = false;
  CList<CCountryTag> m_ReleaseVassals;
  CList<CCountryTag> m_ReleaseCountries;
  CList<CCountryTag> m_Losers;
  CList<CCountryTag> m_Winners;
};
