// Game dialogs on the sample interface's dialog window (recording back end): the window with its shields, the
// texts and shields reaching their elements, the close button as a decline, the deletion by the controller,
// and windows that lack what a dialog asks for.
#include "ingame/tordialog.h"

#include "country/country.h"
#include "diplomacy/requestdialog.h"
#include "events/eventwindow.h"
#include "gfx/graphicssettings.h"
#include "graphics/shield.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/inputevent.h"
#include "gui/textbox.h"
#include "gui/tordialoggui.h"
#include "gui/torgui.h"
#include "ingame/confirmsave.h"
#include "ingame/selectcountrydialog.h"
#include "support/bareidler.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/sampleinterface.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Stands in for the mouse by raising a button's click directly. Naming NotifyClick through a
// derived struct satisfies protected access, and the resulting pointer still has the type of a
// CButton member, so it can be called on a button that is no SClick.
struct SClick : CButton
{
  static void Click(CButton* button)
  {
    void (CButton::*notify)() = &SClick::NotifyClick;
    (button->*notify)();
  }
};

// A controller whose GUI is the test's and whose player is the one set.
class CDialogIdler : public CBareIdler
{
public:
  CGui* GetGui() const override { return gui; }
  CCountryTag GetPlayerTag() const override { return player; }

  CGui* gui = nullptr;
  CCountryTag player;
};

// Notes which of its handlers ran.
class CNotingDialog : public CTorDialog
{
public:
  // The notes belong to the test and must outlive the dialog, because the destructor writes to
  // them as well.
  CNotingDialog(CTorIdler* idler, const char* name, std::vector<std::string>* notes)
      : CTorDialog(idler, name), m_Notes(notes)
  {
  }
  // Lets a test see the moment of deletion, which the controller decides, apart from the moment of
  // closing.
  ~CNotingDialog() override { m_Notes->push_back("deleted"); }
  void OnAgree() override
  {
    m_Notes->push_back("agree");
    CTorDialog::OnAgree();
  }
  void OnDecline() override
  {
    m_Notes->push_back("decline");
    CTorDialog::OnDecline();
  }

private:
  std::vector<std::string>* m_Notes;
};

class TorDialogTest : public ::testing::Test
{
protected:
  // Builds the interface in dependency order: files, countries, graphics with its object types,
  // then the layouts, whose types are resolved once all of them are read. The GUI and the player
  // go to the controller last, and a dialog can be opened from then on.
  void SetUp() override
  {
    ASSERT_TRUE(OpenSampleData());
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    // The database is one shared instance, so countries left by another test are dropped before
    // the three used here are added.
    countries.Clear();
    for (const char* tag : {"WMA", "LKL", "EGT"})
      countries.AddCountry(tag);
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    // The event windows' option buttons are the game's own buttons.
    for (const char* file :
         {"interface/fonts.gfx", "interface/sample.gfx", "interface/ingame.gfx", "interface/dialogs.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics->ReadFile(reader);
    }
    m_Graphics->LoadAllObjectTypes();
    m_Gui = std::make_unique<CTorGui>(m_Graphics.get());
    ASSERT_TRUE(m_Gui->ReadLayoutFile("interface/dialogs.gui"));
    // Adds a dialog with a size but no elements, for the missing-element test, and a separate icon
    // to put in a shield's place. Both have to be read before the types are resolved.
    m_Gui->ReadFile(*MakeReader("guitypes = { tordialogtype = { name = \"bare\" size = { x = 100 y = 50 } }\n"
                                "iconType = { name = \"peace_icon\" spriteType = \"GFX_sample_icon\" } }\n",
                                false, "interface/bare.gui"));
    m_Gui->ResolveAllTypes();
    Update();
    m_Idler.gui = m_Gui.get();
    m_Idler.player = countries.GetCountryByTag("LKL");
  }
  void TearDown() override
  {
    // The order matters. Stop deletes the dialogs still held, the update lets the GUI drop their
    // windows, and the GUI goes before the graphics it points to.
    m_Idler.Stop();
    Update();
    m_Gui.reset();
    m_Graphics.reset();
    CCountryDataBase::GetInstance()->Clear();
    VirtualFileSystem::Shutdown();
  }
  void Update()
  {
    CList<CInputEvent> none;
    m_Gui->Update(nullptr, nullptr, none);
  }
  // Gives null both when the window has no icon of that name and when the icon's sprite is no
  // shield, so a test needs one check for either.
  static CShieldObject* Shield(const CTorDialog& dialog, const char* name)
  {
    CIcon* icon = dialog.GetIcon(name);
    return icon != nullptr ? dynamic_cast<CShieldObject*>(icon->GetSprite()) : nullptr;
  }

  // Members are destroyed from the last to the first, so the back end and the settings the
  // graphics points to outlive the rest.
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
  std::unique_ptr<CTorGui> m_Gui;
  CDialogIdler m_Idler;
  std::vector<std::string> m_Notes;
};
} // namespace

TEST_F(TorDialogTest, TheWindowOwnsAShieldPerShieldTypeShowingThePlayerUntilTheDialogSetsThem)
{
  CTorDialog dialog(&m_Idler, "DefaultInfoDialog");
  auto* window = dynamic_cast<CTorDialogGui*>(dialog.GetWindow());
  ASSERT_NE(window, nullptr) << "every window of a dialog type is a dialog window";
  EXPECT_EQ(window->GetShieldNames(), (std::vector<CString>{"RightShield", "LeftShield"}));
  // The lookup ignores case: leftshield finds the element named LeftShield.
  EXPECT_EQ(window->GetShieldIcon("leftshield"), window->GetIcon("LeftShield"));
  for (const char* name : {"LeftShield", "RightShield"})
  {
    CShieldObject* shield = Shield(dialog, name);
    ASSERT_NE(shield, nullptr) << name;
    EXPECT_STREQ(shield->GetTag().GetTag(), "LKL") << name;
    EXPECT_TRUE(dialog.OwnsGuiObject(dialog.GetIcon(name))) << name;
  }
  dialog.SetLeftShield(CCountryDataBase::GetInstance()->GetCountryByTag("EGT"));
  dialog.SetRightOrganisationShield(2);
  EXPECT_STREQ(Shield(dialog, "LeftShield")->GetTag().GetTag(), "EGT");
  EXPECT_TRUE(Shield(dialog, "RightShield")->IsOrganisation());
  EXPECT_EQ(Shield(dialog, "RightShield")->GetIndex(), 2);

  dialog.SetTitle("Peace");
  dialog.SetDescription("Terms are offered.");
  ASSERT_NE(dialog.GetInstantTextBox("Title"), nullptr);
  EXPECT_EQ(dialog.GetInstantTextBox("Title")->GetText(), CString("Peace"));
  EXPECT_EQ(dialog.GetInstantTextBox("Description")->GetText(), CString("Terms are offered."));

  dialog.SetPosition(120, 80);
  EXPECT_EQ(dialog.GetPosition(), (CPoint<int16_t>(120, 80)));
  dialog.Hide();
  // Hiding the dialog has to reach its elements, so visibility is read from an icon instead of the
  // dialog.
  EXPECT_FALSE(dialog.GetIcon("LeftShield")->IsVisible());
  dialog.Show();
  EXPECT_TRUE(dialog.GetIcon("LeftShield")->IsVisible());

  // An icon in the left shield's place: the shield hidden, the icon an element of the window.
  dialog.SetLeftIcon("peace_icon");
  EXPECT_FALSE(dialog.GetIcon("LeftShield")->IsVisible());
  ASSERT_FALSE(window->GetAddedObjects().IsEmpty());
  auto* icon = dynamic_cast<CIcon*>(window->GetAddedObjects().GetTailData());
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->IsVisible());
  EXPECT_EQ(icon->GetPosition(), dialog.GetIcon("LeftShield")->GetPosition());
  EXPECT_TRUE(dialog.OwnsGuiObject(icon));
}

TEST_F(TorDialogTest, TheCloseButtonDeclinesAndTheControllerDeletesTheDialogAtItsNextUpdate)
{
  auto made = std::make_unique<CNotingDialog>(&m_Idler, "DefaultInfoDialog", &m_Notes);
  // The raw pointer is kept because the controller takes ownership below. It is good only until
  // the update that deletes the dialog.
  CTorDialog* dialog = made.get();
  CButton* close = dialog->GetWindow()->GetButton("CloseButton");
  ASSERT_NE(close, nullptr);
  m_Idler.AddUpdateable(std::move(made));
  // The click closes the dialog but must not delete it, since the clicked button is part of that
  // dialog's window and the call is still running inside it.
  SClick::Click(close);
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"decline"}));
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 1u) << "still there until the controller asks";
  m_Idler.Update(true);
  EXPECT_TRUE(m_Idler.GetUpdateables().empty());
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"decline", "deleted"}));

  auto agreeing = std::make_unique<CNotingDialog>(&m_Idler, "DefaultInfoDialog", &m_Notes);
  // Here the dialog is answered before the controller has it. It is added already closed, and the
  // first update removes it.
  SClick::Click(agreeing->GetAgreeButton());
  m_Idler.AddUpdateable(std::move(agreeing));
  m_Idler.Update(true);
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"decline", "deleted", "agree", "deleted"}));

  // Stopping the controller deletes an open dialog without either handler.
  m_Notes.clear();
  m_Idler.AddUpdateable(std::make_unique<CNotingDialog>(&m_Idler, "DefaultInfoDialog", &m_Notes));
  m_Idler.Stop();
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"deleted"}));
}

TEST_F(TorDialogTest, AMissingTemplateOrElementIsReportedAndTheDialogStillOpensAndCloses)
{
  RecordingLog log;
  {
    // The inner block ends the dialog before the log is read, so the single expected line also
    // shows that setting a title, declining and deleting without a window report nothing more.
    CNotingDialog missing(&m_Idler, "no_such_dialog", &m_Notes);
    EXPECT_EQ(missing.GetWindow(), nullptr);
    missing.SetTitle("Nothing");
    missing.OnDecline();
    EXPECT_FALSE(missing.IsOpen());
  }
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR), (std::vector<std::string>{"No window type 'no_such_dialog'"}));
  log.Clear();
  CNotingDialog bare(&m_Idler, "bare", &m_Notes);
  auto* window = dynamic_cast<CTorDialogGui*>(bare.GetWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->GetShieldNames().empty()) << "a dialog type without shield types";
  bare.SetTitle("Nothing");
  // Unlike the title, a shield without an element is passed over in silence, and the tag is not
  // kept: GetLeftShield stays null.
  bare.SetLeftShield(CCountryDataBase::GetInstance()->GetCountryByTag("EGT"));
  EXPECT_TRUE(bare.GetLeftShield().IsNull());
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR),
            (std::vector<std::string>{"The dialog window bare has no element Title"}));
  bare.OnAgree();
  EXPECT_FALSE(bare.IsOpen());
}

// A window type the sample lacks is an error line in a running game: a computer's peace offer or call to arms
// reaching the player's screen was one. Every dialog the game opens finds its window and the elements it fills;
// an event window offers no agree or decline button, which would close it with no option picked.
TEST_F(TorDialogTest, EveryDialogTheGameOpensFindsItsWindowAndTheElementsItFillsInTheSampleInterface)
{
  struct SCase
  {
    const char* name;
    bool answered;
  };
  const SCase cases[] = {{"DefaultInfoDialog", true},
                         {CConfirmSave::TEMPLATE, true},
                         {CRequestDialog::TEMPLATE, true},
                         {CSelectCountryPlayDialogDialogue::TEMPLATE, true},
                         {CEventWindow::COUNTRY_TEMPLATE, false},
                         {CEventWindow::PROVINCE_TEMPLATE, false}};
  // One log spans all the cases, so the empty list at the end covers the opening, the texts and
  // the closing of every window.
  RecordingLog log;
  for (const SCase& test : cases)
  {
    // The plain base class is opened on each template name, which tests the layout alone, without
    // the derived dialogs' own set-up.
    CTorDialog dialog(&m_Idler, test.name);
    ASSERT_NE(dialog.GetWindow(), nullptr) << test.name;
    dialog.SetTitle("Title");
    dialog.SetDescription("Description");
    EXPECT_EQ(dialog.GetAgreeButton() != nullptr, test.answered) << test.name;
    EXPECT_EQ(dialog.GetDeclineButton() != nullptr, test.answered) << test.name;
    if (test.answered)
      for (const char* name : {"LeftShield", "RightShield"})
        EXPECT_NE(Shield(dialog, name), nullptr) << test.name << " " << name;
  }
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR), std::vector<std::string>{});
}
