/*
 * Runs Lua snippets that build diplomatic actions and post commands, then checks the C++ objects
 * that result. The fixture registers a small set of classes and free functions with luabind, so
 * the scripts call the same wrapper functions as the tests' C++ lines. Actions leave the script
 * through Keep, which turns them into commands in s_Kept, where a test reads them back after the
 * script has ended. Ownership is the common thread: what the script makes belongs to the Lua
 * state, and what outlives the script has to be a copy.
 */
#include "wrappers_actions.h"

#include "bindingfixture.h"
#include "country/controller.h"
#include "country/country.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "kestrellib/net/sessiontesting.h"
#include "kestrellib/net/testcommands.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

#include <memory>
#include <vector>

namespace
{
using namespace kestrel_lua;

// What keeps an action past the script keeps a clone: here, the command a proposal travels in.
std::vector<std::unique_ptr<CCommand>> s_Kept;

// Commands are stored in call order, so s_Kept[0] belongs to the first Keep of a script and
// s_Kept[1] to the second.
void Keep(CDiplomaticAction& action) { s_Kept.push_back(action.CreateCommand()); }
// The result is dereferenced without a check, so the letters must name a country that SetUp has
// put in the table.
CCountry& Country(const char* letters) { return *CCountryDataBase::GetInstance()->GetCountryByTag(letters).GetCountry(); }
CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }

class ActionWrappersTest : public BindingTest
{
protected:
  void SetUp() override
  {
    BindingTest::SetUp();
    // The table has to exist before a script calls Tag or Country. Three countries are needed
    // because a call to an ally names an actor, a recipient and a third country it is directed
    // against.
    MakeCountryTable({"AAA", "BBB", "CCC"});
    using namespace luabind;
    // The comma operator joins the registrations into the single scope that module takes, hence
    // the extra parentheses. Base classes stand before the classes derived from them, and naming
    // the base is what lets a CDeclareWarAction be passed to Keep.
    module(m_State)[(
        class_<CCountryTag>("CCountryTag").def("GetTag", &CCountryTag::GetTag),
        class_<CCountry>("CCountry").def("SessionPost", &SessionPostClone),
        class_<CCommand>("CCommand"),
        class_<CRecordingCommand, CCommand>("CRecordingCommand").def(constructor<int32_t>()),
        class_<CDiplomaticAction>("CDiplomaticAction")
            .def("GetActor", &CDiplomaticAction::GetActor)
            .def("GetRecipient", &CDiplomaticAction::GetRecipient),
        class_<CDeclareWarAction, CDiplomaticAction>("CDeclareWarAction")
            .scope[def("Create", &CreateDeclareWarAction)],
        class_<CCallAllyAction, CDiplomaticAction>("CCallAllyAction")
            .def("GetVersus", &CCallAllyAction::GetVersus)
            .scope[def("Create", &CreateCallAllyAction)],
        // Its own class comes with the registration; a table with the factory does here.
        namespace_("CAllianceAction")[def("Create", &CreateAction<KEYWORD_ALLIANCEACTION>)],
        def("Keep", &Keep), def("Country", &Country), def("Tag", &Tag))];
  }

  void TearDown() override
  {
    // The base fixture with its Lua state goes first, then the kept commands, and the country
    // table last, so nothing that refers to a country is left when the table is destroyed.
    BindingTest::TearDown();
    s_Kept.clear();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
  }
};

// The state owns what Create made and frees it when it collects it: run under the address sanitizer, the
// loop leaves no leak; and the collector keeps up with it.
TEST_F(ActionWrappersTest, ActionsMadeInALoopAreCollected)
{
  // The first collection clears what set-up left, so the baseline counts live data. Lua counts in
  // kilobytes: 64 of them spread over the 30000 actions of the loop are about 2 bytes each, so
  // even a small remainder per action would fail the assertion.
  EXPECT_TRUE(Run("local actor, recipient, versus = Tag('AAA'), Tag('BBB'), Tag('CCC')\n"
                  "collectgarbage() local before = collectgarbage('count')\n"
                  "for n = 1, 10000 do\n"
                  "  local war = CDeclareWarAction.Create(actor, recipient)\n"
                  "  local call = CCallAllyAction.Create(actor, recipient, versus)\n"
                  "  local alliance = CAllianceAction.Create(actor, recipient)\n"
                  "end\n"
                  "collectgarbage()\n"
                  "assert(collectgarbage('count') < before + 64, collectgarbage('count') - before)"));
}

TEST_F(ActionWrappersTest, AFactoryMakesAProposalBetweenTheTagsDatedToday)
{
  // The date is set before the script runs, because the action takes its date when it is created.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1940.5.10.0"));
  EXPECT_TRUE(Run("local call = CCallAllyAction.Create(Tag('AAA'), Tag('BBB'), Tag('CCC'))\n"
                  "assert(call:GetActor():GetTag() == 'AAA' and call:GetRecipient():GetTag() == 'BBB')\n"
                  "assert(call:GetVersus():GetTag() == 'CCC')\n"
                  "Keep(call) Keep(CAllianceAction.Create(Tag('BBB'), Tag('CCC')))"));
  // The lines below index s_Kept, so a wrong count has to end the test here.
  ASSERT_EQ(s_Kept.size(), 2u);
  // The downcast holds because Keep fills s_Kept with what a diplomatic action's CreateCommand
  // returns.
  const CDiplomaticAction& call = static_cast<const CDiplomaticActionCommand&>(*s_Kept[0]).GetAction();
  EXPECT_EQ(call.GetDate(), CTorDate::FromText("1940.5.10.0"));
  EXPECT_EQ(call.GetType(), CDiplomaticAction::PROPOSE);
  const CDiplomaticAction& alliance = static_cast<const CDiplomaticActionCommand&>(*s_Kept[1]).GetAction();
  EXPECT_EQ(alliance.GetKindKeyword(), KEYWORD_ALLIANCEACTION);
  EXPECT_EQ(alliance.GetActor(), Tag("BBB"));
  EXPECT_EQ(CreateActionOfKind(KEYWORD_VALUE, Tag("AAA"), Tag("BBB")), nullptr) << "no action kind";
}

// The command keeps a clone, so the script's action may go.
TEST_F(ActionWrappersTest, AProposalsCloneSurvivesTheCollection)
{
  // The action is a temporary that nothing in Lua refers to. The first full collection runs its
  // finalizer and the second releases the memory of the userdata, so the checks below read the
  // clone alone.
  EXPECT_TRUE(Run("Keep(CDeclareWarAction.Create(Tag('AAA'), Tag('CCC'))) collectgarbage() collectgarbage()"));
  ASSERT_EQ(s_Kept.size(), 1u);
  const CDiplomaticAction& war = static_cast<const CDiplomaticActionCommand&>(*s_Kept[0]).GetAction();
  EXPECT_EQ(war.GetActor(), Tag("AAA"));
  EXPECT_EQ(war.GetRecipient(), Tag("CCC"));
}

// The session gets a clone; the script's command stays the state's, which frees it once.
TEST_F(ActionWrappersTest, SessionPostHandsTheSessionAClone)
{
  // Locals are destroyed in reverse order: the controller goes before the session it points to,
  // and the session before the command registration.
  SRegisteredCommands commands;
  std::unique_ptr<CSession> session = MakeLocalSession();
  CController controller(session.get());
  Country("AAA").SetController(&controller);
  // The command is a global so that it is still there for the later Run. Posting the one object
  // twice gives the session two separate clones, which is why 7 is recorded twice.
  EXPECT_TRUE(Run("command = CRecordingCommand(7)\n"
                  "Country('AAA'):SessionPost(command) Country('AAA'):SessionPost(command)"));
  ASSERT_TRUE(session->ExecuteCommands());
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{7, 7}));
  // The script's command is collected after the session has executed its clones; had the session
  // taken the original, this would free it a second time.
  EXPECT_TRUE(Run("command = nil collectgarbage()"));
  // The country holds a plain pointer to the local controller, which must be cleared before the
  // controller goes out of scope.
  Country("AAA").SetController(nullptr);
}
} // namespace
