// The politics screen's seven confirmations: a law, a national idea or a policy to adopt, a puppet to create, a
// country to liberate, a party to outlaw or to recall. Each opens 150 pixels right of and below its window type's
// place, cannot be dragged, and only its agree button posts the command; one whose subject no longer holds closes.
#pragma once

#include "ingame/tordialog.h"
#include "types/countrytag.h"

#include <cstdint>

class CIdeology;
class CInGameIdler;
class CPoliticsChoice;
class CPoliticsView;

class CPoliticsConfirmDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDialog";
  static constexpr int16_t OFFSET = 150;

  // Closed at once when the subject no longer holds.
  bool Update() override;

protected:
  // Both shields show the country; the title and the description given; moved and shown.
  CPoliticsConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& shields,
                         const CString& title, const CString& description);
  CPoliticsView& GetView() const { return m_View; }
  // The player's country now, as the controller has it.
  CCountryTag GetPlayerTag() const;

private:
  CPoliticsView& m_View;
};

// A law, an idea or a policy of the player's country: agreeing posts its change and closes the selection windows;
// declining leaves the selection window open.
class CChoiceChangeConfirmDialog : public CPoliticsConfirmDialog
{
public:
  void OnAgree() override;
  // The choice's condition holds for the player's country.
  bool IsValid() const override;
  const CPoliticsChoice& GetChoice() const { return m_Choice; }

protected:
  // The description's argument is named "LAW" for laws and ideas alike, "POLICY" for policies.
  CChoiceChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CPoliticsChoice& choice, int32_t kind,
                             const char* title, const char* description, const char* argument);

private:
  const CPoliticsChoice& m_Choice;
  int32_t m_Kind;
};

class CLawChangeConfirmDialog : public CChoiceChangeConfirmDialog
{
public:
  CLawChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CPoliticsChoice& law);
};

class CNIdeaChangeConfirmDialog : public CChoiceChangeConfirmDialog
{
public:
  CNIdeaChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CPoliticsChoice& idea);
};

class CPolicyChangeConfirmDialog : public CChoiceChangeConfirmDialog
{
public:
  CPolicyChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CPoliticsChoice& policy);
};

// A country to release as the player's puppet, or to liberate: the shields show it, the description how many
// provinces it would get; agreeing marks it pending on the screen and posts the command.
class CPuppetCreationDialogDialogue : public CPoliticsConfirmDialog
{
public:
  CPuppetCreationDialogDialogue(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& target,
                                const CCountryTag& player);
  void OnAgree() override;
  // The target owns no province.
  bool IsValid() const override;
  // The target's cores the player both owns and controls.
  static int32_t CountProvinces(const CCountryTag& target, const CCountryTag& player);

private:
  CCountryTag m_Player;
  CCountryTag m_Target;
};

class CLiberateCreationDialogDialogue : public CPoliticsConfirmDialog
{
public:
  CLiberateCreationDialogDialogue(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& target,
                                  const CCountryTag& player);
  void OnAgree() override;
  // The target is a government in exile.
  bool IsValid() const override;
  // The target's provinces whose controller is in the player's faction.
  static int32_t CountProvinces(const CCountryTag& target, const CCountryTag& player);

private:
  CCountryTag m_Player;
  CCountryTag m_Target;
};

// A party of the player's country to outlaw or to recall.
class CPartyConfirmDialog : public CPoliticsConfirmDialog
{
public:
  void OnAgree() override;
  // Any ideology but the null one.
  bool IsValid() const override;

protected:
  CPartyConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& country,
                      const CIdeology& ideology, bool outlaw);

private:
  const CIdeology& m_Ideology;
  CCountryTag m_Country;
  bool m_Outlaw;
};

class COutlawConfirmDialog : public CPartyConfirmDialog
{
public:
  COutlawConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& country,
                       const CIdeology& ideology)
      : CPartyConfirmDialog(controller, view, country, ideology, true)
  {
  }
};

class CRecallConfirmDialog : public CPartyConfirmDialog
{
public:
  CRecallConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& country,
                       const CIdeology& ideology)
      : CPartyConfirmDialog(controller, view, country, ideology, false)
  {
  }
};
