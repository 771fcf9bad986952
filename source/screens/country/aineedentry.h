// CAINeedEntry: one row of the production screen's "ai_need_queue" for a theatre whose headquarters exists: the
// headquarters' name, the brigades it still wants after the queue's orders for it, and "build", which orders units
// for those needs within the country's manpower. CAIDivNeedEntry: the same row in the designers' lists, without
// the button. The rows name the headquarters by id: another machine's command may remove it.
#pragma once

#include "core/fixedpoint.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

#include <cstdint>
#include <functional>
#include <vector>

class CInGameScreen;
class CTheatre;
class CUnit;

class CAIDivNeedEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "theatre_need_entry";

  CAIDivNeedEntry(CInGameScreen* controller, const CTheatre& theatre);
  ~CAIDivNeedEntry() override;

  // The name and the needs from the headquarters and the queue as they stand; nothing once the headquarters is
  // gone, and the texts as they were while its table lacks one count per sub-unit type.
  void Update();
  // Every element's but the needs text's, whose tooltip the screen asks for with GetNeedsToolTip.
  SToolTipText GetToolTip() const;
  // The needs text as shown, spelt out by DescribeNeeds.
  SToolTipText GetNeedsToolTip() const;

  const CID& GetHeadquartersId() const { return m_HeadquartersId; }
  // Null once the unit left the game.
  CUnit* FindHeadquarters() const;
  const std::vector<int32_t>& GetNeeds() const { return m_Needs; }

protected:
  CAIDivNeedEntry(CInGameScreen* controller, const CTheatre& theatre, const char* windowTemplate);
  // The needs text was set: some are above 0, or none is.
  virtual void OnNeedsShown(bool any);

  CInGameScreen* m_Controller;
  CID m_HeadquartersId;
  CString m_HeadquartersName;
  std::vector<int32_t> m_Needs;
};

// A needs text for reading: each "\xA3" and sub-unit key (letters and underscores) becomes that type's name, each
// comma a line break; a key that names no type is left as it stands.
CString DescribeNeeds(const CString& text);

class CAINeedEntry : public CAIDivNeedEntry
{
public:
  static constexpr const char* TEMPLATE = "ai_need_entry";
  // Seeds each round's generator; the platform's monotonic counter unless a test sets one.
  using SeedSource = std::function<int32_t()>;

  CAINeedEntry(CInGameScreen* controller, const CTheatre& theatre);
  ~CAINeedEntry() override;

  // "build": rounds of orders for the needs within the player country's manpower, each order a command.
  void BuildForNeeds();
  static void SetSeedSource(SeedSource source);

protected:
  void OnNeedsShown(bool any) override;

private:
  CButtonObserverGlue<CAINeedEntry> m_Build{this, &CAINeedEntry::BuildForNeeds};
  CButtonBindings m_Bindings;
};
