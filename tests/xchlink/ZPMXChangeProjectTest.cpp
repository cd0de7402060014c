// The link as a project's slot meets it: a link section that names this
// computer's tag store brings the link online by itself, and the store's
// tags of the controller arrive in the slot's name list at the poll.
#include "xchlink/ZPMXChange.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "platform/base/CodePage.h"
#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ZPMXChangeProject, ALinkSectionOfThisComputersStoreComesOnlineWithItsTags)
{
    ScratchFolder scratch("zpmxchangeproject");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    int32_t press = 0;
    {
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press1", 200, &press));
        const int32_t line = admin.MakeProject("Line", press).first;
        std::vector<unsigned char> records(3 * CDE_TAG_RECORD_SIZE, 0);
        int at = 0;
        for (auto [name, address] : {std::pair{"Pump1", 100}, std::pair{"Valve2", 102}}) {
            unsigned char* r = records.data() + at;
            CDEWriteText(r, kCDETagName, 70, name);
            CDEWriteInt32(r + kCDETagControllerId, press);
            CDEWriteInt16(r + kCDETagTypeCode, 30);
            CDEWriteText(r, kCDETagDevice, 8, "D");
            CDEWriteInt32(r + kCDETagAddress, address);
            CDEWriteInt16(r + kCDETagBit, -1);
            CDEWriteInt16(r + kCDETagOne, 1);
            CDEWriteText(r, kCDETagDescription, 268, "from the store");
            at += CDE_TAG_RECORD_SIZE;
        }
        const int32_t projects[] = {line, 0};
        ASSERT_EQ(CDE_OK, admin.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records.data(), projects, nullptr, nullptr));
    }
    ASSERT_EQ(S_OK, DllRegisterServer());

    DIONamingContainer list{1};
    IONamingDrvInt naming{nullptr, 1};
    naming.SetNameList(&list);
    SetDocModifiedHandler([](int) {});
    ASSERT_TRUE(naming.PrepareLinkSection());
    CString config;
    AppendConfigText(config, "USERNAME", backend.first.user.c_str());
    AppendConfigText(config, "SERVER", backend.server.c_str());
    AppendConfigText(config, "ZPPROJECT", "Line");
    AppendConfigText(config, "DATABASNAME", backend.database.c_str());
    AppendConfigInt(config, "SHOULDBECONNECTED", 1);
    AppendConfigInt(config, "PLCID", press);
    ASSERT_EQ(S_OK, naming.GetLink()->PutString(MXC_RECORD_CONFIG, MultiByteToWide(1252, config.view())));

    std::set<std::string> names;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && (names.size() < 2 || !naming.IsConnected())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        naming.PollChanges();
        names.clear();
        for (int i = 0; i < list.GetCount(); ++i)
            names.insert(std::string(list.GetAtIndex(i)->GetMXChangeName()));
    }
    EXPECT_EQ(1, naming.IsConnected());
    EXPECT_EQ((std::set<std::string>{"Pump1", "Valve2"}), names);
    naming.ReleaseLink();
    SetDocModifiedHandler(nullptr);
    EXPECT_EQ(S_OK, DllUnregisterServer());
}

} // namespace
