/*
 * Turns one queued construction into a list row and the row's clicks into commands. The
 * constructor runs Build once for the button bindings, icon and name, then Update, which can be
 * repeated to refresh progress, counter, texts and button states. Both the refresh and the
 * tooltips find the item anew through its id and do nothing, or return an empty tip, when it is
 * gone. Clicks don't alter the item here: they post commands through the controller's session,
 * except for cancel, which first opens a confirmation holding its command. Early deployment also
 * depends on the production screen's deploy mode and ends it.
 */
#include "screens/country/buildqueueentry.h"

#include "commands/deploymentcommands.h"
#include "commands/productioncommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "screens/country/productionview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/standardpostconfirm.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <string>

namespace
{
// At most one of these is visible at a time: UpdateCounter hides all four before it shows the one
// that fits.
const char* const COUNTER_ELEMENTS[] = {"production_queue_naval", "production_queue_division", "production_queue_air",
                                        "production_queue_buildings"};

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The first brigade's type stands for the whole item, both for the icon and for the choice of
// counter; null when there are no brigades.
const CSubUnitDefinition* FirstType(const CMilitaryConstruction& military)
{
  const auto& brigades = military.GetBrigades();
  return brigades.empty() ? nullptr : brigades.front()->GetType();
}

// The fixed-point value with that many decimals, rounded half away from zero.
CString Decimals(CFixedPoint value, int decimals)
{
  return FormatFixedPoint(value, decimals);
}
} // namespace

// The construction reference is used during construction of the row and not kept; the id and a
// name are what remain of it.
CBuildQueueEntry::CBuildQueueEntry(CInGameScreen* controller, CConstruction& construction, CProductionView* screen)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Screen(screen),
      m_ConstructionId(construction.GetId()), m_ConstructionName(construction.GetName()), m_Controller(controller)
{
  Build(construction);
  Update();
}

CBuildQueueEntry::~CBuildQueueEntry()
{
  // The observers are members of this row, so they have to come off the buttons before they are
  // destroyed.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

// Sets what stays the same for the row's lifetime. Update relies on the upgrade button's state
// from here for items that aren't military, since it doesn't touch that button for them.
void CBuildQueueEntry::Build(CConstruction& construction)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const std::pair<const char*, CButtonObserver*> bindings[] = {
      {"cancel", &m_Cancel},           {"max_prio", &m_MaxPriority},       {"prio", &m_Priority},
      {"non_prio", &m_NonPriority},    {"max_non_prio", &m_MaxNonPriority}, {"serial_add", &m_SerialAdd},
      {"serial_remove", &m_SerialRemove}, {"upgrade_unit", &m_Upgrade},    {"production_queue_division", &m_Deploy}};
  // A name the window has no button for is passed over, as Attach then binds nothing; its result
  // isn't needed.
  for (const auto& [name, observer] : bindings)
    m_Bindings.Attach(window, name, *observer);
  // The move to the pool is never offered on this screen.
  if (CButton* move = window->GetButton("move_to_pool"))
  {
    move->DisableState();
    move->Hide();
  }
  // An item that isn't military keeps the upgrade button in view but disabled, while a military
  // one without brigades has it hidden.
  CMilitaryConstruction* military = construction.GetMilitary();
  if (military == nullptr)
    EnableButton(window->GetButton("upgrade_unit"), false);
  else if (military->GetBrigades().empty())
    ShowElement(window->GetButton("upgrade_unit"), false);
  // Shown only for an item that names the unit it joins.
  ShowElement(window->GetInstantTextBox("unit_target"), false);
  // The icon is chosen by kind in this order: military with brigades, convoy or escort, building.
  // An item that fits none keeps the template's icon.
  CIcon* counter = window->GetIcon("counter_type");
  if (military != nullptr && !military->GetBrigades().empty())
  {
    if (counter != nullptr && FirstType(*military) != nullptr)
      counter->SetSpriteType("GFX_counter_" + FirstType(*military)->GetKey());
    // The cast yields null when the id finds nothing or something other than a unit, and the
    // target text then stays hidden.
    if (const auto* target = dynamic_cast<const CUnit*>(IdRegistry::Find(military->GetTarget())))
    {
      SetElementText(window, "unit_target", "=> " + target->GetName());
      ShowElement(window->GetInstantTextBox("unit_target"), true);
    }
  }
  else if (construction.IsConvoy() && counter != nullptr)
  {
    const auto* convoy = dynamic_cast<const CConvoyConstruction*>(&construction);
    counter->SetSpriteType(convoy != nullptr && convoy->IsEscort() ? "icon_build_escort" : "icon_build_convoy");
  }
  else if (construction.GetBuilding() != nullptr && counter != nullptr)
    counter->SetSpriteType("GFX_icon_build_" + construction.GetBuilding()->GetKey());
  SetElementText(window, "unit_name", CString("\xA7" "C") + m_ConstructionName + "\xA7" "W");
}

CConstruction* CBuildQueueEntry::FindConstruction() const
{
  return dynamic_cast<CConstruction*>(IdRegistry::Find(m_ConstructionId));
}

// Refreshes what can change while the item is in the queue. A hidden row is skipped, so its texts
// and m_ShownRatio stay as they were until an Update finds it visible.
void CBuildQueueEntry::Update()
{
  const CConstruction* construction = FindConstruction();
  CFixedWindow* window = GetWindow();
  if (construction == nullptr || window == nullptr || !window->IsVisible())
    return;
  // A duration of 0 leaves the bar as it was.
  const int32_t ratio = construction->GetProgressRatio();
  if (ratio >= 0)
  {
    // The ratio counts in thousandths and the division drops the remainder: 437 is shown as "43%",
    // while m_ShownRatio keeps 437.
    m_ShownRatio = ratio;
    SetElementText(window, "prodqueue_progress", CString(std::to_string(ratio / 10)) + "%");
  }
  // The cast serves to call GetMilitary; the result is held as a pointer to const and just read.
  const CMilitaryConstruction* military = const_cast<CConstruction*>(construction)->GetMilitary();
  if (military != nullptr && military->IsLand())
  {
    CButton* division = window->GetButton("production_queue_division");
    const bool deployMode = m_Screen != nullptr && m_Screen->IsDeployMode();
    const int32_t threshold = GetDefine(DEFINE_MILITARY_MINIMUM_DEPLOY).GetRaw();
    // Outside deploy mode the button stays enabled. In deploy mode the ratio is compared with the
    // define's raw value, both in thousandths: with a threshold of 500, a ratio of 499 disables
    // the button and 500 enables it.
    EnableButton(division, !deployMode || ratio >= threshold);
  }
  if (military != nullptr)
    UpdateUpgrade(*construction);
  UpdateCounter(*construction);
  UpdateTexts(*construction);
  // With one left, the count can't be lowered from the row; taking the item off the queue is the
  // cancel button's part.
  EnableButton(window->GetButton("serial_remove"), construction->GetSize() != 1);
}

// Offers the upgrade when at least one brigade was ordered with a technology level below the
// country's present one. A brigade's model holds one level per technology of its type, in the same
// order: model levels 1 and 2 against country levels 1 and 3 make it upgradable, because 2 is
// below 3.
void CBuildQueueEntry::UpdateUpgrade(const CConstruction& construction) const
{
  const CMilitaryConstruction* military = const_cast<CConstruction&>(construction).GetMilitary();
  const CCountry* country = construction.GetCountry().GetCountry();
  if (military == nullptr || country == nullptr)
    return;
  bool upgradable = false;
  for (const auto& brigade : military->GetBrigades())
  {
    const CSubUnitDefinition* type = brigade->GetType();
    if (type == nullptr)
      continue;
    const auto& technologies = type->GetTechnologies();
    const auto& model = brigade->GetModel();
    // A differing length is logged and not treated as fatal; the loop below then stops at the
    // shorter of the two lists, so neither is read past its end.
    if (model.size() != technologies.size())
    {
      KLOG(LOG_GAME) << "productionview: upgrade error for " << type->GetName() << ", expected techs: " << std::endl;
      for (const CTechnology* technology : technologies)
        if (technology != nullptr)
          KLOG(LOG_GAME) << " " << technology->GetName() << std::endl;
      KLOG(LOG_GAME) << "calculated techs " << static_cast<int32_t>(technologies.size()) << std::endl;
    }
    for (size_t index = 0; index < model.size() && index < technologies.size(); ++index)
      if (technologies[index] != nullptr &&
          model[index] < country->GetTechnologyStatus().GetLevel(technologies[index]->GetIndex()))
        upgradable = true;
  }
  // The button is shown or hidden, not greyed, and an item without brigades ends up hidden here
  // too.
  ShowElement(GetWindow()->GetButton("upgrade_unit"), upgradable);
}

void CBuildQueueEntry::UpdateCounter(const CConstruction& construction) const
{
  CFixedWindow* window = GetWindow();
  for (const char* name : COUNTER_ELEMENTS)
    ShowElement(window->GetButton(name), false);
  // The buildings counter is the default for whatever isn't military, convoys included. A military
  // item whose first type is missing, or is neither land, naval nor air, shows no counter at all.
  const char* shown = "production_queue_buildings";
  if (const CMilitaryConstruction* military = const_cast<CConstruction&>(construction).GetMilitary())
  {
    const CSubUnitDefinition* type = FirstType(*military);
    shown = type == nullptr      ? nullptr
            : type->IsLand()     ? "production_queue_division"
            : type->IsNaval()    ? "production_queue_naval"
            : type->IsAir()      ? "production_queue_air"
                                 : nullptr;
  }
  if (shown != nullptr)
    ShowElement(window->GetButton(shown), true);
}

void CBuildQueueEntry::UpdateTexts(const CConstruction& construction) const
{
  CFixedWindow* window = GetWindow();
  // Raw thousandths to whole percent, remainder dropped: a status of 756 reads "75%".
  SetElementText(window, "production_speed",
          CString("\xA7" "I") + CString(std::to_string(construction.GetStatus().GetRaw() / 10)) + "%\xA7" "W");
  SetElementText(window, "ic_cost", CString("\xA7" "C") + Decimals(construction.GetCost(), 2) + "$\xA7" "W");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a running game the estimate is worked out from a default date.
  const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
  SetElementText(window, "eta_date",
          CString("\xA7" "C") + construction.GetEstimatedCompletionText(today) + "\xA7" "W");
  SetElementText(window, "serial_txt",
          CString("\xA7" "Y0/") + CString(std::to_string(construction.GetSize())) + "\xA7" "W");
}

// Takes ownership of the command; without a session it is destroyed unsent.
void CBuildQueueEntry::Post(std::unique_ptr<CCommand> command) const
{
  if (CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}

// The direction is -2 for max_prio, -1 for prio, 1 for non_prio and 2 for max_non_prio.
void CBuildQueueEntry::PostPriority(int32_t direction) const
{
  Post(std::make_unique<CChangePriorityCommand>(m_Controller->GetPlayerTag(), m_ConstructionId, direction));
}

void CBuildQueueEntry::OnSerialAdd()
{
  // A row whose item is gone still posts: every machine refuses the command alike.
  const CConstruction* construction = FindConstruction();
  const int32_t size = construction != nullptr ? construction->GetSize() : 0;
  // The command carries the wanted total, not a step: with 3 in the series it asks for 4.
  Post(std::make_unique<CChangeSerialCommand>(m_Controller->GetPlayerTag(), m_ConstructionId, size + 1));
}

void CBuildQueueEntry::OnSerialRemove()
{
  const CConstruction* construction = FindConstruction();
  const int32_t size = construction != nullptr ? construction->GetSize() : 0;
  // The total again: 3 becomes 2. For an item that is gone the size counts as 0, so -1 is posted.
  Post(std::make_unique<CChangeSerialCommand>(m_Controller->GetPlayerTag(), m_ConstructionId, size - 1));
}

void CBuildQueueEntry::OnUpgrade()
{
  Post(std::make_unique<CUpgradeSerialCommand>(m_Controller->GetPlayerTag(), m_ConstructionId));
}

// The command is built now and handed to the dialog, which the controller owns. It names the item
// by id, so it doesn't depend on this row still being there when the player answers.
void CBuildQueueEntry::ConfirmCancel()
{
  if (m_Controller == nullptr)
    return;
  m_Controller->AddUpdateable(std::make_unique<CStandardPostConfirm>(
      m_Controller, "DefaultConfirm", "CONFIRM_CANCEL_CONSTRUCTION_TITLE", "CONFIRM_CANCEL_CONSTRUCTION_DESC",
      std::make_unique<CCancelUnitConstructionCommand>(m_Controller->GetPlayerTag(), m_ConstructionId)));
}

// The division button is also enabled outside deploy mode, so the mode is checked again here and a
// click without it does nothing.
void CBuildQueueEntry::DeployDivisionEarly()
{
  if (m_Screen == nullptr || !m_Screen->IsDeployMode() || m_Controller == nullptr)
    return;
  // The unit is completed by every machine when the command runs, from the work done by then.
  Post(std::make_unique<CDeployUnitCommand>(m_Controller->GetPlayerTag(), m_ConstructionId, CID(), 0));
  // The mode ends with the posted command, so a further early deployment needs it switched on
  // again.
  m_Screen->SetDeployMode(false);
}

// Returns one line per brigade for the tooltip. The experience text is written for a single
// brigade with experience above 0; in other cases the caller's string is left untouched.
CString CBuildQueueEntry::GetUnitDescription(const CConstruction& construction, CString& experience) const
{
  const CMilitaryConstruction* military = const_cast<CConstruction&>(construction).GetMilitary();
  if (military == nullptr)
    return CString();
  // Model names follow the country that builds the item when one is set, otherwise the country
  // that owns it.
  const CCountryTag model = construction.GetBuilder().IsValid() ? construction.GetBuilder() : construction.GetCountry();
  const auto& brigades = military->GetBrigades();
  CString text;
  for (const auto& brigade : brigades)
  {
    const CSubUnitDefinition* type = brigade->GetType();
    if (type == nullptr)
      continue;
    // The text key joins tag, type key and model number: tag ISR, key some_key and model 2 look up
    // "ISR_some_key_2".
    const CString modelName = Localised(CString(model.GetTag()) + "_" + type->GetKey() + "_" +
                                        CString(std::to_string(brigade->GetHistoricalModel())));
    // A lone brigade gets a line break in front as well as the one behind; several brigades are
    // simply listed one under another.
    text = text + (brigades.size() == 1 ? "\n\xA3" : "\xA3") + type->GetKey() + " " + brigade->GetName() +
           "  (\xA7G" + modelName + "\xA7W)\n";
  }
  if (brigades.size() == 1 && brigades.front()->GetExperience() > CFixedPoint())
  {
    LocalisedText upgrade = GetText(TEXT_TAG, "PEN_UPGRADE");
    upgrade.SetArgument("EXPERIENCE", FormatFixedPoint(brigades.front()->GetExperience(), 1));
    experience = upgrade.ToString(GetDisplayGrammar());
  }
  return text;
}

// Matches the element by name: cancel, the other command buttons, then the unit elements. Whatever
// matches none of them, such as the progress or cost text, gets the line about production speed.
SToolTipText CBuildQueueEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CConstruction* construction = FindConstruction();
  if (construction == nullptr || element == nullptr)
    return tip;
  const CString name = element->GetName();
  const std::pair<const char*, const char*> buttons[] = {
      {"max_prio", "PEN_MAX_PRIO"},     {"prio", "PEN_PRIO"},           {"non_prio", "PEN_NON_PRIO"},
      {"max_non_prio", "PEN_MAX_NON_PRIO"}, {"serial_add", "SERIAL_ADD"}, {"serial_remove", "SERIAL_REMOVE"},
      {"upgrade_unit", "SERIAL_UPGRADE"}};
  if (name == "cancel")
  {
    tip.title = Localised("PEN_CANCEL_PRODU");
    tip.text = Localised("PEN_CANCEL_PRODU_DRO");
    return tip;
  }
  for (const auto& [button, key] : buttons)
    if (name == button)
    {
      tip.title = Localised(key);
      return tip;
    }
  for (const char* unit :
       {"counter_type", "production_queue_division", "production_queue_air", "production_queue_naval", "unit_target"})
    if (name == unit)
    {
      // The brigades become the title, and the experience line, if there is one, goes straight
      // into the same tip's text.
      tip.title = GetUnitDescription(*construction, tip.text);
      return tip;
    }
  const int32_t status = construction->GetStatus().GetRaw();
  // 1000 thousandths or more is full speed, 1 to 999 partial and 0 or less none. A status of 456
  // passes 45 as the percentage; below 10 it passes 0.
  if (status >= 1000)
    tip.title = Localised("PEN_FULL_SPEED");
  else if (status > 0)
  {
    LocalisedText partial = GetText(TEXT_TAG, "PEN_PARTIAL_PROGRESS");
    partial.SetArgument("PERC", status / 10);
    tip.title = partial.ToString(GetDisplayGrammar());
  }
  else
    tip.title = Localised("PEN_NO_PROGRESS");
  return tip;
}
