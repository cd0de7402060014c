// Every model hands out the program's own encoder classes, and every class
// a model's table names is one the program makes.

#include "encoders/TObject.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "terminals/EncoderFactory.h"
#include "terminals/EncoderTable.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

constexpr int kLastKind = 160;

TEST(ModelEncoders, EachModelCreatesTheBuiltClassItNamesOnceAndDeletesItOnce)
{
    const std::vector<const char*> built = GetBuiltInEncoderClassNames();
    const std::set<std::string> builtNames(built.begin(), built.end());
    ASSERT_FALSE(builtNames.empty());

    // Which class each model names for each kind: every class made as a
    // test encoder of its name.
    std::map<int, std::map<int, std::string>> named;
    for (const char* name : built)
        RegisterTestEncoder(name);
    MakeUnknownEncodersAsTestEncoders();
    for (int id : kCreatedIds) {
        std::unique_ptr<Terminal> model = ModelOfId(id);
        ASSERT_NE(model, nullptr) << id;
        for (int kind = 0; kind <= kLastKind; ++kind)
            named[id][kind] = EncoderClassOf(*model, kind);
    }
    ResetProcessState();

    // The program's own factories: a kind whose named class is built gets
    // an encoder of that class, the same one on every request, and the
    // model deletes every encoder it made.
    int checked = 0;
    for (int id : kCreatedIds) {
        const int before = TObject::GetLiveCount();
        std::set<TObject*> made;
        {
            std::unique_ptr<Terminal> model = ModelOfId(id);
            for (int kind = 0; kind <= kLastKind; ++kind) {
                TObject* encoder = model->GetEncoder(kind);
                EXPECT_EQ(encoder, model->GetEncoder(kind)) << id << " kind " << kind;
                const std::string& name = named[id][kind];
                if (!builtNames.count(name)) {
                    EXPECT_EQ(encoder, nullptr) << id << " kind " << kind << " " << name;
                    continue;
                }
                EXPECT_EQ(EncoderClassOf(encoder), name) << id << " kind " << kind;
                EXPECT_EQ(encoder->GetTerminal(), model.get());
                made.insert(encoder);
                ++checked;
            }
            EXPECT_EQ(TObject::GetLiveCount(), before + int(made.size())) << id;
        }
        EXPECT_EQ(TObject::GetLiveCount(), before) << id;
    }
    EXPECT_GT(checked, 0);
}

// A model's table is protected: named through a class that makes it
// public, the member is still Terminal's and is called on any model.
struct ModelEncodersTableOf : Terminal {
    using Terminal::GetEncoderTable;
};

TEST(ModelEncoders, EveryClassAModelsTableNamesHasAFactory)
{
    // The settings the tables' choosers read, both ways.
    for (const char* yes : {"No", "Yes"}) {
        WriteProfileString("General", "K300HistoricalTrend", yes);
        WriteProfileString("General", "ShowActiveOnly", yes);
        int named = 0;
        for (const std::string& modelClass : EveryModelClass()) {
            std::unique_ptr<Terminal> model = ModelOfClass(modelClass);
            ASSERT_NE(model, nullptr) << modelClass;
            const EncoderTable& table = (model.get()->*(&ModelEncodersTableOf::GetEncoderTable))();
            for (int slot = 0; slot < EncoderTable::SLOT_COUNT; ++slot) {
                const char* name = table.ClassOf(slot, *model);
                if (!name)
                    continue;
                ++named;
                if (slot == EncoderTable::SECURITY_LEVEL_FIELD)
                    EXPECT_NE(std::unique_ptr<TField>(CreateFieldByClassName(name, model.get())), nullptr)
                        << modelClass << " " << name;
                else
                    EXPECT_TRUE(HasEncoderFactory(name)) << modelClass << " slot " << slot << " " << name;
            }
        }
        EXPECT_GT(named, 1000) << yes;
    }
    WriteProfileString("General", "K300HistoricalTrend", "");
    WriteProfileString("General", "ShowActiveOnly", "");
    ResetProcessState();
}

} // namespace
