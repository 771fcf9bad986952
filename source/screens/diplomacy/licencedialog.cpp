/*
 * Keeps one private copy of a licence proposal in step with the window's rows, count buttons and
 * money slider. A checked row reports to the dialog, which clears the other boxes, stores the type
 * and runs Refresh; the count buttons end in Refresh too. Refresh writes the counts and the money
 * into the proposal, then reads back the chance text and the score. The slider has no observer
 * here, so Update compares its money with the stored figure each time it runs. Rows call back
 * through a raw dialog pointer, so the dialog has to outlive them.
 */
#include "screens/diplomacy/licencedialog.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/licenceaction.h"
#include "diplomacy/requestdialog.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/diplomacyview.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <cmath>

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The fighting value of the country's version of the type: what it would build today.
CFixedPoint VersionRating(const CCountry& country, const CSubUnitDefinition& type)
{
  // The rating comes from the sub-unit that the country's current models build. Without a model
  // list the definition's own value stands in, so two countries can still be compared.
  const CHistoricalModelList* models = country.GetUnitTypeModels(type.GetIndex());
  if (models == nullptr)
    return type.GetCombatValue();
  return models->BuildCurrentSubUnit()->GetDefinition().GetCombatValue();
}

void SetBoxText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (window != nullptr)
    if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
      box->SetText(text);
}

void SetEnabled(CButton* button, bool enabled)
{
  if (button == nullptr)
    return;
  if (enabled)
    button->EnableState();
  else
    button->DisableState();
}
} // namespace

CTechMember::CTechMember(const CCountryTag& seller, const CCountryTag& buyer, CInGameIdler* owner,
                         CLicenceTechnologyDialog* dialog, const CSubUnitDefinition& type)
    : CStandardlistboxItem(owner != nullptr ? owner->GetGui() : nullptr, 0, TEMPLATE), m_Type(&type),
      m_Dialog(dialog), m_Buyer(buyer)
{
  CFixedWindow* window = GetWindow();
  if (CCheckBox* box = GetCheckBox())
    box->AddObserver(&m_CheckGlue);
  // Without a sprite of the type's counter the picture stays as it is.
  if (CIcon* picture = window != nullptr ? window->GetIcon(CString("counter_type")) : nullptr)
    picture->SetSpriteType(CString("GFX_counter_") + type.GetKey());
  const CCountry* sellerCountry = seller.GetCountry();
  const CHistoricalModelList* models =
      sellerCountry != nullptr ? sellerCountry->GetUnitTypeModels(type.GetIndex()) : nullptr;
  // The name comes from the seller's current model, in brackets and between colour codes. A model
  // that is not also the current exact one gets "+*" behind it, so one called Mk II reads (Mk
  // II+*).
  const CHistoricalModel* model = models != nullptr ? models->GetCurrentModel() : nullptr;
  if (model != nullptr)
    m_Name = CString("(\xA7Y") + model->GetDisplayName() + (model != models->GetCurrentExactModel() ? "+*" : "") +
             "\xA7W)";
  else
    m_Name = type.GetName();
  SetBoxText(window, "name", m_Name);
  // Here the price of a single unit decides: a buyer with 3 manpower cannot check a type that
  // costs 4. UpdateAvailability later judges the whole order.
  const CCountry* buyerCountry = buyer.GetCountry();
  if (CCheckBox* box = GetCheckBox();
      box != nullptr && buyerCountry != nullptr && buyerCountry->GetBuildCostMP(&type, false) > buyerCountry->GetManpower())
    box->Disable();
}

CTechMember::~CTechMember()
{
  // The window may be gone before the row, so the GUI is asked whether it still knows it before
  // the box is touched. A surviving box would otherwise keep a pointer to the glue of a dead row.
  CFixedWindow* window = GetWindow();
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    if (CCheckBox* box = GetCheckBox())
      box->RemoveObserver(&m_CheckGlue);
}

CCheckBox* CTechMember::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(CString("select_frame"))) : nullptr;
}

void CTechMember::OnClick() { m_Dialog->SelectTech(this); }

void CTechMember::OnUnchecked()
{
  // A null row makes SelectTech clear the boxes of all rows, this one included, and take the type
  // out of the proposal.
  m_Dialog->SelectTech(nullptr);
  if (CCheckBox* box = GetCheckBox())
    box->ClearSilently();
}

void CTechMember::UpdateAvailability()
{
  CCheckBox* box = GetCheckBox();
  const CCountry* buyer = m_Buyer.GetCountry();
  if (box == nullptr || buyer == nullptr)
    return;
  // The counts come from the dialog but the type from the row, so each row shows whether the
  // present order would be affordable with its own type.
  const CFixedPoint cost = CLicenceTechnologyDialog::GetTotalManpowerCost(
      m_Dialog->GetSerial() * m_Dialog->GetParallel(), *buyer, *m_Type);
  // An exact match changes nothing: with 12 manpower and a cost of 12, an enabled box stays
  // enabled and a disabled one stays disabled.
  if (cost > buyer->GetManpower() && !box->IsDisabled())
    box->Disable();
  else if (cost < buyer->GetManpower() && box->IsDisabled())
    box->Enable();
}

SToolTipText CTechMember::GetTooltip() const
{
  SToolTipText tip;
  const CCheckBox* box = GetCheckBox();
  const CCountry* buyer = m_Buyer.GetCountry();
  if (box != nullptr && box->IsDisabled() && buyer != nullptr)
  {
    LocalisedText text = GetText(TEXT_TAG, "BUYLICENCE_MPCOST");
    text.SetArgument(CString("COST"), CString(buyer->GetBuildCostMP(m_Type, false).Get(), 1));
    tip.title = text.ToString(GetDisplayGrammar());
  }
  else
    tip.title = m_Type->GetName();
  tip.text = BuildToolTip(*m_Type, CString(), false);
  return tip;
}

// The clone makes the window independent of the caller's proposal. The money is read before the
// first Refresh, which passes it on, and the acceptance text is asked for last, when the proposal
// holds counts and money.
CLicenceTechnologyDialog::CLicenceTechnologyDialog(CInGameIdler* owner, const CLicenceTechnologyAction& proposal,
                                                   CDiplomacyView* view)
    : CTorDialog(owner, CString(TEMPLATE)),
      m_Proposal(static_cast<CLicenceTechnologyAction*>(proposal.Clone().release())), m_View(view)
{
  Attach(GetButton("serial_plus"), &m_SerialPlus);
  Attach(GetButton("serial_minus"), &m_SerialMinus);
  Attach(GetButton("paralell_plus"), &m_ParalellPlus);
  Attach(GetButton("paralell_minus"), &m_ParalellMinus);
  SetLeftShield(m_Proposal->GetActor());
  SetRightShield(m_Proposal->GetRecipient());
  SetTitle(m_Proposal->GetTitle());
  m_OfferedMoney = GetOfferedMoney();
  BuildTechList();
  Refresh();
  // The note on debts stays visible for a buyer that is at war and whose relation with the seller
  // allows debts. A missing country object hides it as well.
  const CCountry* actor = m_Proposal->GetActor().GetCountry();
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* debt = window->GetInstantTextBox(CString("debt_desc")))
    {
      if (actor != nullptr && actor->GetRelation(m_Proposal->GetRecipient()).AllowDebts() && actor->IsAtWar())
        debt->SetText(CString("\xA7W") + debt->GetText());
      else
        debt->Hide();
    }
  SetUpProposalWindow(*this, GetAcceptanceChanceText(*m_Proposal));
}

CLicenceTechnologyDialog::~CLicenceTechnologyDialog() { DetachAll(); }

CFixedPoint CLicenceTechnologyDialog::GetTotalManpowerCost(int32_t runs, const CCountry& buyer,
                                                           const CSubUnitDefinition& type)
{
  // The runs become thousandths, with half a thousandth added so that float rounding does not lose
  // one to the floor. Two serial runs on three lines give 6, then 6000; at a raw unit cost of
  // 3330, which is 3.33 manpower, the result is 6000 * 3330 / 1000 = 19980, or 19.98.
  const auto thousandths = static_cast<int64_t>(std::floor((static_cast<float>(runs) + 0.0005f) * 1000.0f));
  return CFixedPoint::FromSaturatedRaw(thousandths * buyer.GetBuildCostMP(&type, false).GetRaw() / 1000);
}

CFixedPoint CLicenceTechnologyDialog::GetOfferedMoney() const
{
  const CCountry* buyer = m_Proposal->GetActor().GetCountry();
  const CFixedWindow* window = GetWindow();
  const CScrollbar* slider = window != nullptr ? window->GetScrollbar(CString("money_slider")) : nullptr;
  if (buyer == nullptr || slider == nullptr)
    return CFixedPoint();
  // The slider's place between its ends, as the share of the money.
  const float span = slider->GetMaxValue() - slider->GetMinValue();
  const float share = span > 0.0f ? (slider->GetValue() - slider->GetMinValue()) / span : 0.0f;
  // A slider at 25 between 0 and 100 gives 0.25 and so 250 thousandths; with 80 money, raw 80000,
  // the offer is 80000 * 250 / 1000 = 20000, or 20 money. The pool's figure is widened first so
  // that the product does not overflow 32 bits.
  const auto thousandths = static_cast<int64_t>(std::floor((share + 0.0005f) * 1000.0f));
  return CFixedPoint::FromSaturatedRaw(int64_t{buyer->GetPool().Get(GOODS_MONEY).GetRaw()} * thousandths / 1000);
}

const CSubUnitDefinition* CLicenceTechnologyDialog::GetSelectedType() const { return m_Selected; }

std::vector<const CSubUnitDefinition*> CLicenceTechnologyDialog::LicensableTypes(const CCountry& seller,
                                                                               const CCountry& buyer)
{
  std::vector<const CSubUnitDefinition*> licensable;
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  if (types == nullptr)
    return licensable;
  for (const CSubUnitDefinition* type : types->GetSubUnitList())
  {
    if (type == nullptr || !type->IsValid() || !type->IsBuildable() ||
        !seller.GetTechnologyStatus().IsUnitAvailable(*type))
      continue;
    // A buyer to whom the type is not available passes this test without a comparison. For one
    // that has it, a rating of 12 against the seller's 10 drops the type, while 10 against 10
    // keeps it.
    if (buyer.GetTechnologyStatus().IsUnitAvailable(*type) &&
        VersionRating(buyer, *type) > VersionRating(seller, *type))
      continue;
    if (!type->IsCapital())
      licensable.push_back(type);
  }
  return licensable;
}

void CLicenceTechnologyDialog::BuildTechList()
{
  // The proposal's recipient is the seller and its actor the buyer. Rows belong to the list once
  // added.
  const CCountry* seller = m_Proposal->GetRecipient().GetCountry();
  const CCountry* buyer = m_Proposal->GetActor().GetCountry();
  CGuiListbox* list = GetListBox(CString(LIST));
  if (seller == nullptr || buyer == nullptr || list == nullptr)
    return;
  for (const CSubUnitDefinition* type : LicensableTypes(*seller, *buyer))
    list->AddItem(std::make_unique<CTechMember>(m_Proposal->GetRecipient(), m_Proposal->GetActor(), GetIdler(), this,
                                                *type),
                  true);
}

void CLicenceTechnologyDialog::Refresh()
{
  const CFixedWindow* window = GetWindow();
  SetBoxText(window, "paralell_value", CString(m_Parallel));
  SetBoxText(window, "serial_value", CString(m_Serial));
  SetEnabled(GetButton("paralell_minus"), m_Parallel > 1);
  SetEnabled(GetButton("paralell_plus"), m_Parallel < MAX_COUNT);
  SetEnabled(GetButton("serial_minus"), m_Serial > 1);
  SetEnabled(GetButton("serial_plus"), m_Serial < MAX_COUNT);
  if (m_Selected != nullptr)
  {
    LocalisedText text = GetText(TEXT_TAG, "BUYLICENCENEWDESC");
    text.SetArgument(CString("RUNS"), CString(m_Parallel));
    text.SetArgument(CString("NUM"), CString(m_Serial));
    text.SetArgument(CString("TYPE"), m_Selected->GetName());
    // The offer is per run, so the text shows the sum over the order: 20 money on 2 lines with 3
    // serial runs reads 120.0.
    const float pay = static_cast<float>(m_Parallel) * (static_cast<float>(m_OfferedMoney.GetRaw()) / 1000.0f) *
                      static_cast<float>(m_Serial);
    text.SetArgument(CString("PAY"), CString(pay, 1));
    SetDescription(text.ToString(GetDisplayGrammar()));
  }
  else
    SetDescription(Text("BUYLICENCENONE"));
  // The proposal takes the figures before it is asked for its chance and score, which could
  // otherwise describe the previous state. Storing the score also keeps Update from refreshing
  // again for the same change.
  m_Proposal->SetParallel(m_Parallel);
  m_Proposal->SetSerial(m_Serial);
  m_Proposal->SetMoney(m_OfferedMoney);
  SetBoxText(window, "chance_string", GetAcceptanceChanceText(*m_Proposal));
  m_LastScore = m_Proposal->GetAIAcceptance();
}

bool CLicenceTechnologyDialog::Update()
{
  if (CGuiListbox* list = GetListBox(CString(LIST)))
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CTechMember*>(list->GetItem(index)))
        row->UpdateAvailability();
  // This catches a moved slider as well as a change in the buyer's money, since the offer is a
  // share of the pool. The acceptance score is compared too, as it may shift without any input in
  // the window.
  if (GetOfferedMoney() != m_OfferedMoney || m_Proposal->GetAIAcceptance() != m_LastScore)
  {
    m_OfferedMoney = GetOfferedMoney();
    Refresh();
  }
  const CCountry* buyer = m_Proposal->GetActor().GetCountry();
  // A cost equal to the manpower is accepted. The test is needed although the rows have boxes of
  // their own, because a picked type stays picked when its box is disabled later.
  SetEnabled(GetAgreeButton(), m_Selected != nullptr && buyer != nullptr &&
                                   GetTotalManpowerCost(m_Serial * m_Parallel, *buyer, *m_Selected) <=
                                       buyer->GetManpower());
  return IsOpen();
}

void CLicenceTechnologyDialog::GetTooltip(SToolTipText& result, CGuiObject* object)
{
  result = SToolTipText();
  if (object == nullptr || object->GetName() == "counter_type")
    return;
  if (CGuiListbox* list = GetListBox(CString(LIST)))
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CTechMember*>(list->GetItem(index));
          row != nullptr && row->GetWindow() != nullptr && row->GetWindow()->Contains(object))
      {
        result = row->GetTooltip();
        return;
      }
}

void CLicenceTechnologyDialog::OnSerialPlus()
{
  m_Serial = std::min(m_Serial + 1, MAX_COUNT);
  Refresh();
}

void CLicenceTechnologyDialog::OnSerialMinus()
{
  m_Serial = std::max(m_Serial - 1, 1);
  Refresh();
}

void CLicenceTechnologyDialog::OnParalellPlus()
{
  m_Parallel = std::min(m_Parallel + 1, MAX_COUNT);
  Refresh();
}

void CLicenceTechnologyDialog::OnParalellMinus()
{
  m_Parallel = std::max(m_Parallel - 1, 1);
  Refresh();
}

void CLicenceTechnologyDialog::SelectTech(CTechMember* row)
{
  // The clicked row's own box is skipped because the click has just set it. The others are cleared
  // so that at most one type stays checked.
  if (CGuiListbox* list = GetListBox(CString(LIST)))
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* other = dynamic_cast<CTechMember*>(list->GetItem(index)); other != nullptr && other != row)
        if (CCheckBox* box = other->GetCheckBox())
          box->ClearSilently();
  m_Selected = row != nullptr ? &row->GetType() : nullptr;
  m_Proposal->SetSubunit(m_Selected);
  Refresh();
}

void CLicenceTechnologyDialog::OnAgree()
{
  if (m_Selected == nullptr)
    return;
  PostDatedProposal(GetIdler(), *m_Proposal);
  if (m_View != nullptr)
    m_View->EnableActionList();
  CTorDialog::OnAgree();
}

void CLicenceTechnologyDialog::OnDecline()
{
  if (m_View != nullptr)
    m_View->OnCountryChanged(m_Proposal->GetRecipient());
  CTorDialog::OnDecline();
}
