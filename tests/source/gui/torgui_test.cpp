/*
 * Reads one gui script with a dialog and a plain window into a CTorGui and checks what became of
 * each member. Both types are then fetched by name and cast to the class they should have. The
 * shields have to turn up in their own list and by name lookup, and the icon in the window's
 * lists. The two statements that fit nowhere have to turn up in the log with their file and line.
 */
#include "gui/torgui.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TorGui, TheDialogTypeKeepsItsShieldsApartFromItsChildren)
{
  // Made before ReadFile, because the two unknown statements are logged during the reading.
  RecordingLog log;
  CTorGui gui(nullptr);
  gui.ReadFile(*MakeReader("guitypes = {\n"
                           "\ttordialogtype = {\n"
                           "\t\tname = \"dialog\"\n"
                           "\t\tshieldtype = { name = \"left_shield\" spriteType = \"shield\" }\n"
                           "\t\ticonType = { name = \"icon\" }\n"
                           "\t\tshieldtype = { name = \"right_shield\" position = { x = 5 y = 6 } }\n"
                           "\t\tposition = { x = 1 y = 2 }\n"
                           "\t\tfoo = 3\n"
                           "\t}\n"
                           "\twindowType = { name = \"plain\" shieldtype = { name = \"not_a_shield\" } }\n"
                           "}\n",
                           false, "interface/dialogs.gui"));
  const auto* dialog = dynamic_cast<const CTorDialogGuiType*>(gui.GetType("dialog"));
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> shields;
  for (const CString& name : dialog->GetShieldNames())
    shields.push_back(name.GetString());
  // An icon stands between the two shields in the script, so this also shows that file order is
  // kept across other members.
  EXPECT_EQ(shields, (std::vector<std::string>{"left_shield", "right_shield"}));
  const auto* shield = dynamic_cast<const CIconType*>(dialog->FindChildType("right_shield"));
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->GetKeys().position, CPoint<int32_t>(5, 6));
  // Shields are on no list of the window's.
  ASSERT_EQ(dialog->GetDeclarationOrder().size(), 1u);
  EXPECT_EQ(dialog->GetDeclarationOrder()[0].GetString(), "icon");
  EXPECT_EQ(dialog->GetChildNames(CWindowType::CHILD_ICON).size(), 1u);
  EXPECT_EQ(dialog->GetPosition(), CPoint<int32_t>(1, 2));
  // A plain window has no shields: the key is unknown there, as any other the dialog type does not know.
  const auto* plain = dynamic_cast<const CWindowType*>(gui.GetType("plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->FindChildType("not_a_shield"), nullptr);
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR),
            (std::vector<std::string>{"Unknown gui statement 'foo = 3' in interface/dialogs.gui #8",
                                      "Unknown gui statement 'shieldtype = {' in interface/dialogs.gui #10"}));
}
