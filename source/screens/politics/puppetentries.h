// CPuppetEntry and CLiberateEntry: a country the player's country may release as its puppet, or liberate, in the
// politics screen's "puppet_select" or "liberate_select" list: its name and shield, for a puppet the provinces it
// would get; the select button asks for confirmation and closes the selection window.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CInGameIdler;
class CPoliticsView;

class CCandidateCountryEntry : public CStandardlistboxItem
{
public:
  ~CCandidateCountryEntry() override;

  // The confirmation for the candidate.
  virtual void Choose() = 0;
  const CCountryTag& GetCandidate() const { return m_Candidate; }

protected:
  CCandidateCountryEntry(const char* windowTemplate, CInGameIdler* controller, const CCountryTag& candidate,
                         CPoliticsView& view, const char* button, const char* shield);
  CInGameIdler* GetController() const { return m_Controller; }
  CPoliticsView& GetView() const { return m_View; }

private:
  void OnSelect() { Choose(); }

  CButtonObserverGlue<CCandidateCountryEntry> m_Select{this, &CCandidateCountryEntry::OnSelect};
  CCountryTag m_Candidate;
  CInGameIdler* m_Controller;
  CPoliticsView& m_View;
  CButtonBindings m_Bindings;
};

class CPuppetEntry : public CCandidateCountryEntry
{
public:
  static constexpr const char* TEMPLATE = "puppet_entry";
  CPuppetEntry(CInGameIdler* controller, const CCountryTag& candidate, CPoliticsView& view);

  void Choose() override;
  // The candidate's cores the player's country owns and controls, in the candidate's order.
  const std::vector<int32_t>& GetProvinces() const { return m_Provinces; }

private:
  std::vector<int32_t> m_Provinces;
};

class CLiberateEntry : public CCandidateCountryEntry
{
public:
  static constexpr const char* TEMPLATE = "liberate_entry";
  CLiberateEntry(CInGameIdler* controller, const CCountryTag& candidate, CPoliticsView& view);

  void Choose() override;
};
