// Every model hands out the program's own encoder classes that exist.

#include "encoders/TObject.h"
#include "platform/base/ProcessState.h"
#include "terminals/EncoderFactory.h"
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

} // namespace
