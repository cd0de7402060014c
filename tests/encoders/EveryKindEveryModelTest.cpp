// Every object kind on every model, against the reference of a known good
// build: what a new object of the kind writes to the project file, which of
// its fields the model has (the fields it writes) and which values each
// field takes, and the record the model's encoder writes. The reference
// holds one hash a model and kind
// (tests/fixtures/encoders/every-kind-every-model.txt), so any change to
// what a model writes or checks shows here.
//
// To write the reference anew (only after a change meant to alter it):
//   PNF_WRITE_KIND_REFERENCE=/tmp/ref.txt build/asan/tests/encoders_tests \
//     --gtest_filter='*EveryKindEveryModel*'
//   sort -u /tmp/ref.txt > tests/fixtures/encoders/every-kind-every-model.txt

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/FreshObjects.h"
#include "encoders/TObject.h"
#include "platform/base/File.h"
#include "project/Globals.h"
#include "screenobjects/DGrBases.h"
#include "terminals/Terminal.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint64_t everyKindHash(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The answers of a check, with the error code it left.
template <class Check>
void everyKindProbe(std::ostringstream& out, Check check)
{
    SetErrorCode(0);
    const int answer = check();
    out << answer << '/' << GetErrorCode() << ' ';
}

// What a field says of itself and of a table of candidate values.
void everyKindDescribeField(std::ostringstream& out, DDataField& f)
{
    out << f.GetKeyword() << " s=" << f.IsSupportedByTerminal() << " v=" << f.IsValid() << " :";
    static const int kInts[] = {-32768, -1000, -1,  0,   1,    2,    3,    4,     5,     7,     8,     9,     10,
                                15,     16,    20,  31,  32,   50,   63,   64,    99,    100,   127,   128,   200,
                                255,    256,   360, 999, 1000, 4095, 9999, 32767, 65535, 65536, 70000, 100000};
    static const double kDoubles[] = {-1e9, -32768, -100, -1, -0.5, 0, 0.5, 1, 2, 10, 100, 1000, 32767, 1e6, 1e9};
    if (auto* u = dynamic_cast<DUnsigned*>(&f))
        for (int v : kInts)
            everyKindProbe(out, [&] { return u->IsInRange(v); });
    if (auto* u = dynamic_cast<DUnsignedLong*>(&f))
        for (int v : kInts)
            everyKindProbe(out, [&] { return u->IsInRange(static_cast<unsigned long>(static_cast<unsigned>(v))); });
    if (auto* i = dynamic_cast<DInteger*>(&f))
        for (int v : kInts)
            everyKindProbe(out, [&] { return i->IsInRange(v); });
    if (auto* d = dynamic_cast<DDouble*>(&f))
        for (double v : kDoubles)
            everyKindProbe(out, [&] { return d->IsInRange(v); });
    if (auto* e = dynamic_cast<DEnumerated*>(&f))
        for (int v = -1; v <= e->GetCount() + 1; ++v)
            everyKindProbe(out, [&] { return e->IsAllowed(v); });
    if (auto* b = dynamic_cast<DBoolean*>(&f))
        for (int v : {0, 1})
            everyKindProbe(out, [&] { return b->IsValidValue(v); });
    if (auto* s = dynamic_cast<DString*>(&f)) {
        out << "max=" << s->GetMaxLength() << ' ';
        for (const char* text : {"", "A", "text 12", "0123456789012345678901234567890123456789012345678901234567890"})
            everyKindProbe(out, [&] { return s->IsValidText(text); });
    }
    if (auto* io = dynamic_cast<DIOValue*>(&f)) {
        out << "shown=" << io->IsDisplayedValue() << io->ShowsDatatype() << ' ';
        for (const char* text : {"D10", "M5", "D10.3"}) {
            DIOValue candidate;
            CString assigned;
            candidate.AssignText(assigned, text);
            everyKindProbe(out, [&] { return io->IsValidAddressText(candidate); });
        }
    }
    out << '\n';
}

// Everything the reference holds of one kind on the current model.
std::string everyKindDescribe(DBase& object)
{
    std::ostringstream out;
    out << "supported=" << object.IsSupportedByTerminal() << '\n';
    TextArchive ar;
    ar.OpenMemory();
    out << "written=" << object.WriteFields(ar) << '\n';
    ar.Close();
    out << ar.GetWrittenText() << "--\n";
    for (short level = 0;; ++level) {
        FieldEnumerator enumerate = object.GetFieldEnumerator(level);
        if (!enumerate)
            break;
        FieldRef ref;
        for (int i = 0; enumerate(&object, i, ref); ++i) {
            out << level << ':' << ref.inText << ref.inArchive << ref.inCompare << ref.arrayIndex << ' ';
            everyKindDescribeField(out, *ref.field);
        }
    }
    out << "--\n";
    if (TObject* e = GetTerminal()->GetEncoder(object.GetTypeId())) {
        RecordingTransferMessage m;
        m.BeginMessage(TC_SU);
        out << "write=" << e->Write(&m, &object) << " size=" << e->GetSize(&object) << '\n';
        for (const std::string& field : m.fields)
            out << field << '\n';
    } else {
        out << "no encoder\n";
    }
    return out.str();
}

// The reference: a line "kinds K1 K2 ..." naming the kinds in the order of
// the hashes, then a line "MODEL H1 H2 ..." a model (32-bit hashes, hex).
struct EveryKindReference {
    std::vector<int> kinds;
    std::map<std::string, std::vector<uint32_t>> models;
};

EveryKindReference everyKindReference()
{
    EveryKindReference reference;
    const std::string path = std::string(PNF_FIXTURE_DIR) + "/encoders/every-kind-every-model.txt";
    if (!std::filesystem::exists(path))
        return reference;
    const std::vector<unsigned char> data = CFile::ReadAll(path.c_str());
    std::istringstream in(std::string(data.begin(), data.end()));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string head, word;
        words >> head;
        std::vector<uint32_t> hashes;
        while (words >> word)
            hashes.push_back(uint32_t(std::strtoul(word.c_str(), nullptr, head == "kinds" ? 10 : 16)));
        if (head == "kinds")
            reference.kinds.assign(hashes.begin(), hashes.end());
        else if (!head.empty())
            reference.models[head] = hashes;
    }
    return reference;
}

// The model of the parameter current, in a graphic project, on the day the
// reference was written (new objects stamp their creation and change
// dates: 14 December 2026).
class EveryKindEveryModel : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        clock_.SetCalendar(1797249600); // 2026-12-14 12:00:00 UTC
        user_.TolerateMessages();
        model_.emplace(GetParam());
        ASSERT_NE(model_->get(), nullptr) << GetParam();
        rows_ = GetObjectTypeRows(&count_);
    }

    FakeClock clock_;
    GraphicProject project_;
    ScriptedUser user_;
    std::optional<CurrentModel> model_;
    const ObjectTypeRow* rows_ = nullptr;
    int count_ = 0;
};

TEST_P(EveryKindEveryModel, WritesAndChecksAsTheReference)
{
    const char* writeTo = std::getenv("PNF_WRITE_KIND_REFERENCE");
    static const EveryKindReference reference = writeTo ? EveryKindReference() : everyKindReference();
    std::vector<int> kinds;
    std::vector<uint32_t> hashes;
    for (int r = 0; r < count_; ++r) {
        std::unique_ptr<DBase> object = CreateObjectByTypeId(rows_[r].kind);
        if (!object)
            continue;
        const uint64_t hash = everyKindHash(everyKindDescribe(*object));
        kinds.push_back(rows_[r].kind);
        hashes.push_back(uint32_t(hash ^ (hash >> 32)));
    }
    EXPECT_GT(kinds.size(), 50u);
    if (writeTo) {
        std::ostringstream kindLine, modelLine;
        kindLine << "kinds";
        for (int kind : kinds)
            kindLine << ' ' << kind;
        modelLine << GetParam() << std::hex;
        for (uint32_t hash : hashes)
            modelLine << ' ' << hash;
        if (FILE* f = std::fopen(writeTo, "a")) {
            std::fprintf(f, "%s\n%s\n", kindLine.str().c_str(), modelLine.str().c_str());
            std::fclose(f);
        }
        return;
    }
    ASSERT_EQ(reference.kinds, kinds) << "the kinds differ from the reference";
    auto it = reference.models.find(GetParam());
    ASSERT_NE(it, reference.models.end()) << GetParam() << " is not in the reference";
    ASSERT_EQ(it->second.size(), hashes.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(it->second[i], hashes[i]) << GetParam() << ": kind " << kinds[i] << " (" << GetKeywordOfType(kinds[i])
                                            << ") differs from the reference";
}

// A sizing walk that holds new objects compares every object of a kind with
// one new object made for the walk: each kind's size on each model is the
// same as without the hold, on the first object of the kind and on later
// ones, new or moved.
TEST_P(EveryKindEveryModel, SizesUnderAHoldOfNewObjectsAsWithoutOne)
{
    struct Sized {
        TObject* encoder;
        std::unique_ptr<DBase> object;
        int size;
    };
    std::vector<Sized> sized;
    for (int r = 0; r < count_; ++r) {
        TObject* e = GetTerminal()->GetEncoder(rows_[r].kind);
        if (!e)
            continue;
        for (int moved : {0, 1}) {
            std::unique_ptr<DBase> object = CreateObjectByTypeId(rows_[r].kind);
            if (!object)
                break;
            if (auto* graphic = dynamic_cast<DGrObject*>(object.get()); graphic && moved) {
                graphic->SetX(graphic->GetX() + 3);
                graphic->SetY(graphic->GetY() + 2);
            }
            const int size = e->GetSize(object.get());
            sized.push_back({e, std::move(object), size});
        }
    }
    ASSERT_FALSE(sized.empty());
    FreshObjectsHeld held;
    for (int pass = 0; pass < 2; ++pass)
        for (const Sized& s : sized)
            EXPECT_EQ(s.encoder->GetSize(s.object.get()), s.size)
                << GetParam() << ": " << s.object->GetKeyword() << ", pass " << pass;
}

// A text measures its width and height at once for its rectangle: the
// same edges as each measured apart, on every model.
TEST_P(EveryKindEveryModel, ATextsRectangleHoldsItsWidthAndHeight)
{
    for (int r = 0; r < count_; ++r) {
        std::unique_ptr<DBase> object = CreateObjectByTypeId(rows_[r].kind);
        auto* text = dynamic_cast<DGrDynText*>(object.get());
        if (!text)
            continue;
        text->SetX(12);
        text->SetY(7);
        const DRect apart(12, 7, 12 + text->GetWidth() - 1, 7 + text->GetHeight() - 1);
        DRect rect;
        text->GetRect(rect);
        DPoint bottomRight;
        text->GetBottomRight(bottomRight);
        const auto edges = [](const DRect& e) { return std::vector<int>{e.left, e.top, e.right, e.bottom}; };
        EXPECT_EQ(edges(rect), edges(apart)) << GetParam() << ": " << text->GetKeyword();
        EXPECT_EQ(bottomRight, DPoint(apart.right, apart.bottom)) << GetParam() << ": " << text->GetKeyword();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindEveryModelTest, EveryKindEveryModel, ::testing::ValuesIn(EveryModelClass()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
