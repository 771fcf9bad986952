#include "events/eventmanager.h"

#include "events/event.h"
#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EventLoadingTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountRoot("eventloading"));
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
  }
  void TearDown() override
  {
    CEventManager::DestroyInstance();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    Unmount();
  }
  static std::vector<uint32_t> Ids(const std::vector<std::unique_ptr<CEvent>>& events)
  {
    std::vector<uint32_t> ids;
    for (const auto& event : events)
      ids.push_back(event->GetId().GetNumber());
    return ids;
  }

  bool m_HadRegistry = false;
};

TEST_F(EventLoadingTest, EachFileIsCountedAndItsFaultyEventsReportedInListingOrder)
{
  // Listed as a.txt before B.txt whatever the case; the notes file is no event file.
  Put("events/B.txt", "country_event = { id = 3 title = T desc = D option = { } }\n"
                      "country_event = { id = 1 title = T desc = D option = { } }\n"
                      "country_event = { title = T desc = D option = { } }\n");
  Put("events/a.txt", "country_event = { id = 1 title = T desc = D option = { name = A } }\n"
                      "province_event = {\n"
                      "  id = 2\n"
                      "}\n"
                      "wrong = { country_event = { id = 9 } }\n"
                      "country_event = { id = 4 title = T option = { } }\n"
                      "}\n"
                      "country_event = { id = 5 desc = D option = { } }\n");
  Put("events/notes.md", "country_event = { id = 7 }\n");
  RecordingLog log({LOG_ERROR, LOG_SETUP});
  CEventManager& manager = *CEventManager::GetInstance();
  manager.LoadEvents();

  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Event #2 is missing a title in events/a.txt line: 4",
                                    "Event #2 is missing a desc in events/a.txt line: 4",
                                    "Event #2 has no options in events/a.txt line: 4",
                                    "Corrupt Event Table Entry - wrong in events/a.txt line: 5",
                                    "Event #4 is missing a desc in events/a.txt line: 6",
                                    "Corrupt Event Table Entry - } in events/a.txt line: 7",
                                    "Event #5 is missing a title in events/a.txt line: 8",
                                    "Events loaded events/a.txt' #4",
                                    "Event #1 repeats the id of another event in events/B.txt line: 2",
                                    "Event without an id in events/B.txt line: 3",
                                    "Events loaded events/B.txt' #1",
                                }));
  EXPECT_EQ(Ids(manager.GetCountryEvents()), (std::vector<uint32_t>{1, 4, 5, 3}));
  EXPECT_EQ(Ids(manager.GetProvinceEvents()), (std::vector<uint32_t>{2}));
  EXPECT_EQ(CEvent::Find(1)->GetOption(0)->GetName(), CString("A")) << "the first holder of an id keeps it";
  EXPECT_EQ(CEvent::Find(9), nullptr) << "a corrupt entry's block is passed over whole";

  CEventManager::DestroyInstance();
  EXPECT_EQ(CEvent::Find(1), nullptr) << "the manager deletes its events";
}
} // namespace
