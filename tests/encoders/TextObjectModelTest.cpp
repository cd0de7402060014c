// The text-block object encoders of the terminal models: the classes each
// model generation hands out, their records at row and column written and
// read back, their sizes in terminal memory, their checks, and received
// records that arrive short or garbled.

#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOTextBlock.h"
#include "encoders/TOTxAnaBar.h"
#include "encoders/TOTxDateTime.h"
#include "encoders/TOTxDigText.h"
#include "encoders/TOTxMultipleChoice.h"
#include "encoders/TOTxStatic.h"
#include "encoders/TOTxText.h"
#include "platform/base/Profile.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/Hardware.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/VoxModels.h"
#include "tests/support/DocumentText.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The class name of a model.
std::string textObjectModelClassOf(const Terminal& t)
{
    // typeid on the reference gives the class the object was made as, not Terminal, because the
    // models are polymorphic. The mangled name it yields is then turned into the plain one, such
    // as VOX90_100, which the lists below use as keys.
    int status = 0;
    // __cxa_demangle allocates its answer with malloc, so the pointer has to be released with free
    // and not with delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(t).name(), nullptr, nullptr, &status),
                                                std::free);
    // A name that cannot be demangled becomes "?", which stands in no group, so the class test
    // reports that model instead of passing over it.
    return status == 0 && name ? std::string(name.get()) : "?";
}

// The models the registry does not create (or a test project replaces),
// made by their classes.
std::unique_ptr<Terminal> textObjectModelMakeUnlisted(const std::string& name)
{
    using Factory = std::unique_ptr<Terminal> (*)();
    // The lambdas capture nothing and so convert to plain function pointers. The map is built
    // once, and no model exists until its entry is called.
    static const std::map<std::string, Factory> models = {
        {"VOX50_230", [] { return std::unique_ptr<Terminal>(new VOX50_230); }},
        {"VOX50_300", [] { return std::unique_ptr<Terminal>(new VOX50_300); }},
        {"VOX10", [] { return std::unique_ptr<Terminal>(new VOX10); }},
        {"VOX10_21X", [] { return std::unique_ptr<Terminal>(new VOX10_21X); }},
        {"VOX90_100", [] { return std::unique_ptr<Terminal>(new VOX90_100); }},
        {"VOX90_110", [] { return std::unique_ptr<Terminal>(new VOX90_110); }},
        // Test projects stand their own model in this one's place.
        {"VOXK700_100", [] { return std::unique_ptr<Terminal>(new VOXK700_100); }},
        {"VOXK50_100", [] { return std::unique_ptr<Terminal>(new VOXK50_100); }},
        {"VOXK700_121p", [] { return std::unique_ptr<Terminal>(new VOXK700_121p); }},
        {"TALVEN30_100", [] { return std::unique_ptr<Terminal>(new TALVEN30_100); }},
        {"TALVEN20_100", [] { return std::unique_ptr<Terminal>(new TALVEN20_100); }},
    };
    // An unknown name gives a null pointer and no failure. TextObjectModelModel relies on that to
    // go on looking among the registry's models.
    auto it = models.find(name);
    return it == models.end() ? nullptr : it->second();
}

// Two names that the map above can make, VOXK700_100 and VOXK50_100, are left out here. The class
// test still counts on meeting them, so they have to come from kCreatedIds.
const char* const kUnlisted[] = {"VOX50_230", "VOX50_300",    "VOX10",        "VOX10_21X",   "VOX90_100",
                                 "VOX90_110", "VOXK700_121p", "TALVEN30_100", "TALVEN20_100"};

// Every model: the registry's and the others.
std::vector<std::unique_ptr<Terminal>> allModels()
{
    // Each call makes a complete new set of models owned by the returned vector, so encoders taken
    // from them must not be kept after it is gone. Two models of one class would do no harm: the
    // class test gathers the names in a set.
    std::vector<std::unique_ptr<Terminal>> models;
    for (int id : kCreatedIds)
        models.push_back(ModelOfId(id));
    for (const char* name : kUnlisted)
        models.push_back(textObjectModelMakeUnlisted(name));
    return models;
}

// A real model by its class name, the current terminal while this lives.
class TextObjectModelModel {
public:
    // The map is asked first, so a model it knows comes from its own class even where a test
    // project has put another in the registry's place. For other names the registry's ids are
    // tried one after the other.
    explicit TextObjectModelModel(const std::string& name) : m_model(textObjectModelMakeUnlisted(name))
    {
        for (int id : kCreatedIds) {
            // Ends the search as soon as there is a model, which for a name from the map means
            // before a registry model is made at all.
            if (m_model)
                break;
            // A model that does not match is destroyed at the end of its pass, and only the match
            // is moved into m_model. The comparison is by class name, so the caller has to give
            // the exact name of the class.
            std::unique_ptr<Terminal> t = ModelOfId(id);
            if (t && textObjectModelClassOf(*t) == name)
                m_model = std::move(t);
        }
        // A constructor cannot use the ASSERT macros, which return from the function. A wrong name
        // is therefore recorded as a failure here and the test runs on with a null model.
        EXPECT_NE(m_model, nullptr) << name;
        // Objects and encoders look to the current terminal for defaults and record layout, so the
        // model has to stand there before a test creates its first object. The terminal that stood
        // there before is kept for the destructor.
        m_previous = SetCurrentTerminal(m_model.get());
    }
    // The body runs before the members are destroyed, so the previous terminal is back in place
    // while m_model still exists, and the current terminal never points at a deleted model. Nested
    // instances unwind properly because scopes end in reverse order.
    ~TextObjectModelModel() { SetCurrentTerminal(m_previous); }
    // A copy would put the previous terminal back a second time, perhaps while another model is
    // meant to be current.
    TextObjectModelModel(const TextObjectModelModel&) = delete;
    TextObjectModelModel& operator=(const TextObjectModelModel&) = delete;

    Terminal* operator->() const { return m_model.get(); }
    Terminal* get() const { return m_model.get(); }

private:
    std::unique_ptr<Terminal> m_model;
    // Only borrowed: whoever set the earlier terminal still owns it and must keep it alive for as
    // long as this object lives.
    Terminal* m_previous = nullptr;
};

std::string textObjectModelS(const CString& text) { return std::string(text.c_str()); }

// The fields an object's encoder writes into an empty message.
std::string textObjectModelSent(DBase& object)
{
    // The encoder is the one of the current terminal, so a TextObjectModelModel has to be alive in
    // the caller. A refused download is recorded as a failure, and whatever was written until then
    // is still returned for the comparison.
    TransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_EQ(object.Download(&m), 1) << object.GetTypeId();
    return SentText(m);
}

// The object read from a record by the current model's encoder; the
// reader's answer in result.
std::unique_ptr<DBase> textObjectModelReceived(int kind, const std::string& record, int* result = nullptr)
{
    // The object is created under the current model, so fields that the record leaves out show
    // that model's defaults.
    std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
    TransferMessage m;
    EXPECT_TRUE(ReceiveText(m, record));
    // The answer is 1 for a record taken and 0 for one refused. The object is returned in both
    // cases, which lets a test look at, size and send again what a bad record left behind.
    const int answer = object->Upload(&m);
    if (result)
        *result = answer;
    return object;
}

// Gives null when the object is of another class. The unique_ptr keeps ownership, so the pointer
// is good only as long as the object it came from.
template <class T>
T* as(const std::unique_ptr<DBase>& object)
{
    return dynamic_cast<T*>(object.get());
}

// Runs the check of the current model's encoder. Verify takes a different object class in each
// encoder family, so the family is found by trying one cast after the other. Static text and jumps
// are not among the five families, and for them, as for a missing encoder, the answer stays -1.
int textObjectModelVerified(DBase& object, int kind, DDataField** field = nullptr)
{
    DDataField* offending = nullptr;
    TObject* e = GetCurrentEncoder(kind);
    EXPECT_NE(e, nullptr) << kind;
    int code = -1;
    if (auto* text = dynamic_cast<TOTxText*>(e))
        code = text->Verify(dynamic_cast<DTxText*>(&object), offending);
    else if (auto* digital = dynamic_cast<TOTxDigText*>(e))
        code = digital->Verify(dynamic_cast<DTxDigText*>(&object), offending);
    else if (auto* choice = dynamic_cast<TOTxMultipleChoice*>(e))
        code = choice->Verify(dynamic_cast<DTxMultipleChoice*>(&object), offending);
    else if (auto* bar = dynamic_cast<TOTxAnaBar*>(e))
        code = bar->Verify(dynamic_cast<DTxAnaBar*>(&object), offending);
    else if (auto* clock = dynamic_cast<TOTxDateTime*>(e))
        code = clock->Verify(dynamic_cast<DTxDateTime*>(&object), offending);
    // Stays null when the check names no field, as for a date/time object with nothing selected.
    if (field)
        *field = offending;
    return code;
}

// ----- the model groups

const std::vector<std::string> kEarlyK700 = {"VOXK700_100",  "VOXK700_110", "VOXK700_120", "VOXK700_120z",
                                             "VOXK700_121p", "VOXK710_110", "VOXK710_120"};
// Kept apart from the early models because the digital text and the multiple choice have their own
// classes here, ending in _K700_200. For the other kinds expectedClasses gives both groups the
// same class.
const std::vector<std::string> kLaterK700 = {
    "VOXK700_200",         "VOXK700_400",         "VOXK700_500",         "VOXK700_600",    "VOXK700_610",
    "VOXK710_200",         "VOXK710_400",         "VOXK710_500",         "VOXK710_600",    "VOXK710_610",
    "VOXK900_100",         "VOXK900_400",         "VOXK900_410",         "VOXK900_500",    "VOXK900_600",
    "VOXK900_610",         "VOXK900_VT",          "VOXK900_VT_500",      "VOXK900_VT_600", "VOXK900_VT_610",
    "VOXK910_400",         "VOXK910_500",         "VOXK910_600",         "VOXK910_610",    "VOXK910WEMO_600",
    "VOXK910WEMO_610",     "VOXK410_620",         "VOXK410PORTRAIT_620", "VOXK610_600",    "VOXK610_610",
    "VOXK610PORTRAIT_600", "VOXK610PORTRAIT_610", "VOXK615_600",         "VOXK615_610",    "VOXK615PORTRAIT_600",
    "VOXK615PORTRAIT_610"};
const std::vector<std::string> kK300 = {"VOXK300_100", "VOXK300_110",  "VOXK300_400",  "VOXK300_500", "VOXK300_510",
                                        "VOXK300_600", "VOXK300_610",  "VOXK600_400",  "VOXK600_500", "VOXK600_600",
                                        "VOXK600_610", "VOXK600T_600", "VOXK600T_610", "TALVEN30_100"};
// This group shares the analog bar and date/time classes of the K300 group, but has its own for
// text, digital text and multiple choice.
const std::vector<std::string> kK200 = {"VOXK100_400",   "VOXK100_600",   "VOXK150_400", "VOXK150_600",
                                        "VOXK150ET_410", "VOXK150ET_600", "VOXK200_100", "VOXK200_400",
                                        "VOXK200_600",   "VOXK200_620",   "TALVEN20_100"};

// The order carries meaning: the value is the index into the nine names given to pick in
// expectedClasses, and everything from EARLY_K700 on counts as K series. A new group needs its
// entry at the same place in each of those lists.
enum Group { VOX50A, VOX50B, VOX10G, VOX90G, EARLY_K700, LATER_K700, K300G, K200G, K50G };

std::map<std::string, Group> groupsOfModels()
{
    std::map<std::string, Group> groups = {{"VOX50_230", VOX50A}, {"VOX50_300", VOX50B}, {"VOX10", VOX10G},
                                           {"VOX10_21X", VOX10G}, {"VOX12", VOX10G},     {"VOX90_100", VOX90G},
                                           {"VOX90_110", VOX90G}, {"VOXK50_100", K50G}};
    // The lists are passed by pointer so that they are not copied. A name entered in two lists
    // would silently end in the later group, since the assignment overwrites the earlier one.
    for (auto [list, group] :
         {std::pair{&kEarlyK700, EARLY_K700}, {&kLaterK700, LATER_K700}, {&kK300, K300G}, {&kK200, K200G}})
        for (const std::string& name : *list)
            groups[name] = group;
    return groups;
}

// Touch models are expected to have no jump encoder, and expectedClasses asks here to find out.
bool isTouchModel(const std::string& name)
{
    // rfind with position 0 can match only at the start, so it works as a prefix test: VOXK710_110
    // and VOXK910WEMO_600 are touch models, VOXK700_110 is not.
    for (const char* family : {"VOXK710", "VOXK910", "VOXK410", "VOXK610", "VOXK615"})
        if (name.rfind(family, 0) == 0)
            return true;
    return false;
}

// The classes of the kinds static char, static string, text, digital
// text, multiple choice, analog bar, date/time and jump.
std::vector<std::string> expectedClasses(const std::string& name, Group g)
{
    const bool k = g >= EARLY_K700;
    // Takes the entry at the group's index. K300G is 6, so it gets the seventh name. The list must
    // have all nine entries, because a shorter one would be read past its end.
    auto pick = [g](std::initializer_list<const char*> byGroup) { return std::string(*(byGroup.begin() + g)); };
    std::vector<std::string> c;
    c.push_back(k ? "TOTxStaticChar_K700" : g == VOX90G ? "TOTxStaticChar_90" : "TOTxStaticChar");
    // VOXK700_100 is the one K model expected to have no static string; the models before the K
    // series have none either.
    c.push_back(k && name != "VOXK700_100" ? "TOTxStaticString" : "none");
    // The K50 takes text from registers only where a setting says so.
    c.push_back(pick({"TOTxText", "TOTxText_50_3", "TOTxText_10", "TOTxText_90", "TOTxText_K700", "TOTxText_K700",
                      "TOTxText_K300", "TOTxText_K200", "none"}));
    // Here the two K700 groups part: VOXK700_120 is expected to hand out TOTxDigText_K700 and
    // VOXK700_200 TOTxDigText_K700_200.
    c.push_back(pick({"TOTxDigText", "TOTxDigText_50_3", "TOTxDigText_10", "TOTxDigText_90", "TOTxDigText_K700",
                      "TOTxDigText_K700_200", "TOTxDigText_K300", "TOTxDigText_K200", "TOTxDigText_K50"}));
    c.push_back(pick({"TOTxMultipleChoice", "TOTxMultipleChoice_50_3", "TOTxMultipleChoice_10", "TOTxMultipleChoice_90",
                      "TOTxMultipleChoice_K700", "TOTxMultipleChoice_K700_200", "TOTxMultipleChoice_K300",
                      "TOTxMultipleChoice_K200", "none"}));
    c.push_back(pick({"TOTxAnaBar", "TOTxAnaBar_50_3", "TOTxAnaBar_10", "TOTxAnaBar_90", "TOTxAnaBar_K700",
                      "TOTxAnaBar_K700", "TOTxAnaBar_K300", "TOTxAnaBar_K300", "none"}));
    c.push_back(pick({"TOTxDateTime", "TOTxDateTime", "TOTxDateTime", "TOTxDateTime_90", "TOTxDateTime_K700",
                      "TOTxDateTime_K700", "TOTxDateTime_K300", "TOTxDateTime_K300", "none"}));
    // The touch test comes before the group, since touch models lie in both K700 groups beside
    // models that do have jumps. The remaining K groups, K50 included, share one jump class.
    c.push_back(isTouchModel(name) ? "none"
                                   : pick({"TOTxJump", "TOTxJump_50_3", "TOTxJump", "TOTxJump_90", "TOTxJump_K700",
                                           "TOTxJump_K700", "TOTxJump_K700", "TOTxJump_K700", "TOTxJump_K700"}));
    return c;
}

} // namespace

TEST(TextObjectModelTest, EachModelHandsOutTheClassesOfItsGeneration)
{
    const std::map<std::string, Group> groups = groupsOfModels();
    // Gathers the names met, so that the end of the test can tell whether a grouped model was
    // never created.
    std::set<std::string> seen;
    for (const std::unique_ptr<Terminal>& model : allModels()) {
        ASSERT_NE(model, nullptr);
        const std::string name = textObjectModelClassOf(*model);
        auto group = groups.find(name);
        // A model in no group is a failure of its own, so a newly registered model cannot go
        // untested. The loop continues, and one run names all such models.
        if (group == groups.end()) {
            ADD_FAILURE() << name << " belongs to no group";
            continue;
        }
        seen.insert(name);
        const std::vector<std::string> expected = expectedClasses(name, group->second);
        int i = 0;
        // The kinds stand in the order in which expectedClasses pushes its names, and i walks
        // along with them. Changing one order without the other would compare the wrong classes.
        for (int kind : {69, 70, 71, 65, 68, 63, 64, 67}) {
            TObject* e = model->GetEncoder(kind);
            EXPECT_EQ(EncoderClassOf(e), expected[size_t(i)]) << name << " kind " << kind;
            // The model made the class it names: no text object is left
            // without its judge.
            EXPECT_FALSE(model->WasLastEncoderMissing()) << name << " kind " << kind;
            // An encoder keeps the terminal it was made for. One that belonged to another model
            // would have the right class and still work from the wrong terminal.
            if (e) {
                EXPECT_EQ(e->GetTerminal(), model.get());
            }
            ++i;
        }
    }
    // Names enter the set only after they were found in the groups, so equal counts mean that
    // every grouped model was met. A model that is listed but no longer created shows up here.
    EXPECT_EQ(seen.size(), groups.size());

    // Written only after the loop, which expects VOXK50_100 to hand out no text encoder. With the
    // setting on, the same model gives TOTxText_K50. The temporary model lives to the end of the
    // statement, so the encoder is still there when its class is read.
    WriteProfileString("General", "K50 Support ASCII", "YES");
    EXPECT_EQ(EncoderClassOf(TextObjectModelModel("VOXK50_100")->GetEncoder(71)), "TOTxText_K50");
}

// ----- records

namespace {

using Prepare = std::function<void(DBase&)>;

// One object on one model: setup changes a fresh object, row and col are applied after it, and
// frame is the exact text expected, with every field closed by a line feed.
struct FrameCase {
    const char* model;
    int kind;
    unsigned row, col;
    Prepare setup;
    const char* frame;
};

// Wraps a setup for one object class as a Prepare for any object. The cast is to a reference, so a
// case that pairs a setup with the wrong kind throws std::bad_cast instead of leaving the object
// untouched.
template <class T>
Prepare with(std::function<void(T&)> f)
{
    return [f](DBase& o) { f(dynamic_cast<T&>(o)); };
}

// Leaves the object as its constructor made it, for cases that are about the defaults.
const Prepare kNew = [](DBase&) {};

} // namespace

TEST(TextObjectModelTest, RecordsAtRowAndColumnReadBackIntoAFreshObject)
{
    // Without the setting VOXK50_100 has no encoder for kind 71, and its case below could not send
    // anything.
    WriteProfileString("General", "K50 Support ASCII", "YES");
    const auto text = [](const char* t) { return with<DTxStaticString>([t](auto& o) { o.SetText(t); }); };
    const auto choice = with<DTxMultipleChoice>([](auto& o) {
        o.m_Text[0].SetText("LOW", 1);
        o.m_Man[2].SetValue(1);
        o.m_SecurityLevel.SetValue(3);
    });
    // The value is no whole number on purpose: 123456.7 stands as 123457 in the frames below. The
    // object read back holds the rounded value, and sending that again gives the same text.
    const auto bar = with<DTxAnaBar>([](auto& o) {
        o.m_MaxValue.SetValue(123456.7);
        o.m_Direction.SetValue(DTxAnaBar::Left);
        o.m_Positions.SetValue(12);
    });
    // The two texts differ so that their order shows: the frames carry OFF ahead of ON on every
    // model in the table.
    const auto digital = with<DTxDigText>([](auto& o) {
        o.m_TextOn.SetText("ON", 1);
        o.m_TextOff.SetText("OFF", 1);
        o.m_Man.SetValue(1);
    });
    const auto register_ = with<DTxText>([](auto& o) {
        o.m_Positions.SetValue(12);
        o.m_SecurityLevel.SetValue(2);
    });
    const auto jump = with<DTxJump>([](auto& o) { o.m_BlockNo.SetValue(12); });
    // The same object gives different records. A new date/time object at row 1, column 3 is sent
    // by VOX90_100 with flags N and Y, by VOXK700_100 with 0 and 1, by VOXK300_100 with one more
    // field, and by VOX50_230 without the position. A value that was never set still sends its
    // empty field, which keeps the later ones in place.
    const FrameCase cases[] = {
        {"VOXK700_110", 70, 0, 4, text("AB"), "0\n4\nAB\n"},
        {"VOXK700_100", 64, 1, 3, kNew, "1\n3\n0\n0\n1\n0\n"},
        {"VOXK300_100", 64, 1, 3, kNew, "1\n3\n0\n0\n1\n0\n0\n"},
        {"VOX90_100", 64, 1, 3, kNew, "1\n3\nN\nN\nY\nN\n"},
        {"VOX50_230", 64, 1, 3, kNew, "N\nN\nY\nN\n"},
        {"VOX90_100", 69, 2, 5, with<DTxStaticChar>([](auto& o) { o.SetChar('Q'); }), "2\n5\nQ\n"},
        {"VOXK700_400", 69, 2, 5, with<DTxStaticChar>([](auto& o) { o.SetChar('Q'); }), "2\n5\nQ\n"},
        {"VOX50_300", 69, 2, 5, with<DTxStaticChar>([](auto& o) { o.SetChar('Q'); }), "Q\n"},
        // Text from a register: the VOX10 record has three fields, the K300
        // one ends with the security level, the K700 one has none.
        {"VOX50_300", 71, 2, 5, register_, "\n12\nN\n0\n"},
        {"VOX10", 71, 2, 5, register_, "\n12\nN\n"},
        {"VOX90_110", 71, 2, 5, register_, "2\n5\n\n12\nN\n0\n"},
        {"VOXK700_200", 71, 2, 5, register_, "2\n5\n\n0\n12\n0\n"},
        {"VOXK300_400", 71, 2, 5, register_, "2\n5\n\n0\n12\n0\n2\n"},
        {"VOXK50_100", 71, 2, 5, register_, "2\n5\n\n0\n12\n0\n"},
        {"VOX12", 65, 0, 0, digital, "\nY\nOFF\nON\n"},
        {"VOX90_100", 65, 1, 0, digital, "1\n0\n\nY\nOFF\nON\n0\n"},
        {"VOXK710_120", 65, 1, 0, digital, "1\n0\n\n0\nOFF\nON\n1\n"},
        {"VOXK200_400", 65, 1, 0, digital, "1\n0\n\n0\nOFF\nON\n1\n0\n"},
        {"VOX10_21X", 68, 0, 0, choice, "\n\n\nLOW\nN\n\nN\n\nY\n\nN\n\nN\n\nN\n\nN\n\nN\n"},
        {"VOXK700_120", 68, 3, 1, choice, "3\n1\n\n0\n\n0\n\n0\nLOW\n\n\n\n\n\n\n\n0\n0\n1\n0\n0\n0\n0\n0\n"},
        {"VOXK300_100", 68, 3, 1, choice, "3\n1\n\n0\nLOW\n\n\n\n\n\n\n\n0\n0\n1\n0\n0\n0\n0\n0\n3\n"},
        // The later K700 record carries the security level it does not use.
        {"VOXK900_600", 68, 3, 1, choice, "3\n1\n\n0\nLOW\n\n\n\n\n\n\n\n0\n0\n1\n0\n0\n0\n0\n0\n3\n"},
        {"VOX50_230", 63, 0, 0, bar, "\n0\n12\n0\n123457\n0\n1\n1\n"},
        {"VOX90_100", 63, 4, 0, bar, "4\n0\n\n0\n12\n0\n123457\n0\n1\n1\n"},
        {"VOXK700_100", 63, 4, 0, bar, "4\n0\n\n0\n1\n12\n0\n123457\n0\n1\n"},
        {"VOXK200_100", 63, 4, 0, bar, "4\n0\n\n0\n1\n12\n0\n123457\n0\n1\n"},
        {"VOX10", 67, 6, 2, jump, "12\n"},
        {"VOX90_100", 67, 6, 2, jump, "6\n2\n12\n"},
        {"VOXK50_100", 67, 6, 2, jump, "6\n2\n12\n"},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " kind " + std::to_string(c.kind));
        // The model comes before the object, because some defaults, such as the length of a bar,
        // are taken from the current terminal when the object is made.
        TextObjectModelModel model(c.model);
        std::unique_ptr<DBase> object = CreateObjectByTypeId(c.kind);
        auto* o = dynamic_cast<DTxObject*>(object.get());
        ASSERT_NE(o, nullptr);
        c.setup(*object);
        o->SetRow(c.row);
        o->SetCol(c.col);
        const std::string frame = textObjectModelSent(*object);
        EXPECT_EQ(frame, c.frame);

        // A fresh object takes every value back; the first models give no
        // position (the block places the object).
        int result = 0;
        std::unique_ptr<DBase> back = textObjectModelReceived(c.kind, frame, &result);
        EXPECT_EQ(result, 1);
        auto* b = dynamic_cast<DTxObject*>(back.get());
        // A record code of two characters tells the models whose records start with row and
        // column. For the others the position is set by hand, so that both objects stand at the
        // same place before the second sending.
        const bool positioned = std::string(model->GetEncoder(c.kind)->GetRecordCode()).size() == 2;
        if (positioned) {
            EXPECT_EQ(b->GetRow(), c.row);
            EXPECT_EQ(b->GetCol(), c.col);
        } else {
            b->SetRow(c.row);
            b->SetCol(c.col);
        }
        // Comparing the second sending with the first covers every field the record carries
        // without naming them. What a model does not send, such as the security level on VOX10, is
        // not compared.
        EXPECT_EQ(textObjectModelSent(*back), frame);
    }
}

TEST(TextObjectModelTest, StaticCharactersThatShowNothingSendOnlyTheirCell)
{
    // A line feed would end its own field if it were sent, and a zero character has nothing to
    // show. Both are expected to leave out the character field altogether, not to send it empty.
    for (char c : {'\x0A', '\0'}) {
        {
            TextObjectModelModel model("VOX90_100");
            DTxStaticChar o(c, 2, 5);
            EXPECT_EQ(textObjectModelSent(o), "2\n5\n");
        }
        {
            TextObjectModelModel model("VOX50_230");
            DTxStaticChar o(c, 2, 5);
            // This model's records carry no position, so without the character nothing at all
            // remains.
            EXPECT_EQ(textObjectModelSent(o), "");
        }
    }
}

// ----- sizes

TEST(TextObjectModelTest, SizesInTerminalMemory)
{
    TextObjectProject project; // the test driver for addresses
    // The size expected for one object on one model. The position belongs to the case because it
    // can change the size.
    struct SizeCase {
        const char* model;
        int kind;
        unsigned row, col;
        Prepare setup;
        int size;
    };
    const auto character = [](char c) { return with<DTxStaticChar>([c](auto& o) { o.SetChar(c); }); };
    const auto text = with<DTxStaticString>([](auto& o) { o.SetText("ABC"); });
    const auto address = with<DTxText>([](auto& o) { SetAddress(o.m_IO, "D100"); });
    const auto digital = with<DTxDigText>([](auto& o) {
        o.m_TextOn.SetText("ON", 1);
        o.m_TextOff.SetText("OFF", 1);
    });
    const auto choice = with<DTxMultipleChoice>([](auto& o) { o.m_Text[0].SetText("AB", 1); });
    const auto weekday = with<DTxDateTime>([](auto& o) { o.m_Weekday.SetValue(1); });
    // Differences between neighbouring cases show what counts. On VOXK700_100 a new text takes 6
    // at row 0, column 0, 9 at row 1, column 0 and 12 at row 1, column 1, so each coordinate other
    // than 0 adds 3. A weekday brings the date/time object from 6 to 8, and on VOX90_100 a blank
    // takes nothing where an A takes 4.
    const SizeCase cases[] = {
        {"VOX90_100", 69, 0, 0, character(' '), 0},
        {"VOX90_100", 69, 0, 0, character('A'), 4},
        {"VOX50_230", 69, 0, 0, character('A'), 1},
        {"VOXK700_100", 69, 3, 3, character('A'), 6},
        {"VOXK700_110", 70, 0, 0, text, 12},
        {"VOXK300_100", 70, 5, 5, text, 12},
        {"VOXK50_100", 70, 0, 0, text, 0},
        {"VOX50_230", 71, 0, 0, kNew, 13},
        {"VOX50_300", 71, 0, 0, kNew, 14},
        {"VOX90_100", 71, 0, 0, kNew, 14},
        {"VOXK700_100", 71, 0, 0, kNew, 6},
        {"VOXK700_100", 71, 1, 0, kNew, 9},
        {"VOXK700_100", 71, 1, 1, kNew, 12},
        {"VOXK300_100", 71, 0, 0, address, 6 + 7},
        {"VOXK700_100", 65, 0, 0, digital, 15},
        {"VOXK50_100", 65, 0, 0, digital, 0},
        {"VOX50_300", 65, 0, 0, digital, 28},
        {"VOXK300_100", 68, 0, 0, choice, 11},
        {"VOX90_100", 68, 0, 0, choice, 91},
        {"VOX50_230", 63, 0, 0, kNew, 31},
        {"VOXK700_100", 63, 0, 0, kNew, 16},
        {"VOXK700_100", 64, 0, 0, kNew, 6},
        {"VOXK700_100", 64, 0, 0, weekday, 8},
        {"VOXK300_100", 64, 0, 0, with<DTxDateTime>([](auto& o) { o.m_SecurityLevel.SetValue(2); }), 8},
        {"VOX90_100", 64, 0, 0, kNew, 11},
        {"VOXK700_400", 67, 2, 2, kNew, 10},
        {"VOXK200_100", 67, 0, 0, kNew, 10},
        {"VOX50_300", 67, 0, 0, kNew, 9},
        {"VOXK50_100", 67, 0, 0, kNew, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " kind " + std::to_string(c.kind));
        // The project supplies the driver that turns D100 into an address, while the model made
        // here becomes the current terminal for the rest of this pass. It must therefore come
        // after the project.
        TextObjectModelModel model(c.model);
        std::unique_ptr<DBase> object = CreateObjectByTypeId(c.kind);
        c.setup(*object);
        auto* o = dynamic_cast<DTxObject*>(object.get());
        o->SetRow(c.row);
        o->SetCol(c.col);
        TObject* e = model->GetEncoder(c.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetSize(object.get()), c.size);
    }
}

// A record holds the fields of the longest kind in its own room; one
// longer than that still sends and counts every field.
TEST(TextObjectModelTest, ARecordLongerThanItsOwnRoomSendsAndCountsEveryField)
{
    TextObjectProject project;
    TextObjectModelModel model("VOXK700_100");
    // The multiple choice's K record twice over: 38 fields.
    struct Twice : TOTxMultipleChoice_K700 {
        using TOTxMultipleChoice_K700::TOTxMultipleChoice_K700;
        // Adds the whole set of fields twice from the same object, which makes a record longer
        // than any real kind has.
        void AddFields(TxRecord& record, DTxMultipleChoice& o) override
        {
            TOTxMultipleChoice_K700::AddFields(record, o);
            TOTxMultipleChoice_K700::AddFields(record, o);
        }
    };
    // Both encoders are made by hand for the model and are not the ones it hands out, so the test
    // calls them directly instead of going through the object.
    TOTxMultipleChoice_K700 once(model.get());
    Twice twice(model.get());
    DTxMultipleChoice fresh, choice;
    choice.m_Text[7].SetText("LAST", 1); // the record's 11th field, and its 30th twice over
    // Subtracting the size of a fresh object leaves only what the text adds, so parts of the size
    // that do not repeat with the fields drop out. The doubled record must then grow by exactly
    // twice as much; if the later fields were not counted, it would grow by less.
    const int more = once.GetSize(&choice) - once.GetSize(&fresh);
    ASSERT_GT(more, 0);
    EXPECT_EQ(twice.GetSize(&choice) - twice.GetSize(&fresh), 2 * more);

    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(twice.Write(&m, &choice), 1);
    const std::string sent = SentText(m);
    const size_t first = sent.find("LAST");
    // Has to stop the test here: npos + 1 wraps round to 0, and the second search would then start
    // at the beginning of the text.
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(sent.find("LAST", first + 1), std::string::npos) << sent;
}

TEST(TextObjectModelTest, ANewBarIsAsLongAsTheDisplayIsWide)
{
    {
        TextObjectModelModel model("VOXK700_100");
        // States what the next line rests on. If the display had another width, a bar of 40 would
        // prove nothing.
        ASSERT_EQ(model->GetDisplay()->GetColumns(), 40);
        EXPECT_EQ(DTxAnaBar().m_Positions.GetValue(), 40);
    }
    // The first model's scope is closed by now, so the bar is made under VOXK300_100 alone and
    // takes 20 from it.
    TextObjectModelModel model("VOXK300_100");
    EXPECT_EQ(DTxAnaBar().m_Positions.GetValue(), 20);
}

// ----- checks

TEST(TextObjectModelTest, ChecksNameTheirFieldByModel)
{
    TextObjectProject project; // "D" words and "M" bits
    // A case gives the code the encoder's check must return and the field it must point to. Code 0
    // stands for an object that passes.
    struct CheckCase {
        const char* model;
        int kind;
        Prepare setup;
        int code;
        // The offending field's keyword, "" for none.
        const char* field;
    };
    const auto positions = [](int n) { return with<DTxText>([n](auto& o) { o.m_Positions.SetValue(n); }); };
    // M1 is a bit address, which a digital text wants: with the word D1 the table expects
    // kErrIONotBit. Setting it leaves the text as the thing under test.
    const auto onText = [](const char* t) {
        return with<DTxDigText>([t](auto& o) {
            SetAddress(o.m_IO, "M1");
            o.m_TextOn.SetText(t, 1);
        });
    };
    // One text is filled in because a choice without any is refused with code 3 on Text, whatever
    // its address. The address itself is right or wrong by model: VOXK700_100 wants a bit and
    // takes M2, VOXK700_200 and VOXK300_100 refuse M2 because they want a word.
    const auto choiceAt = [](const char* address) {
        return with<DTxMultipleChoice>([address](auto& o) {
            o.m_Text[3].SetText("HIGH", 1);
            SetAddress(o.m_IO[0], address);
        });
    };
    const auto range = [](double min, double max) {
        return with<DTxAnaBar>([min, max](auto& o) {
            o.m_MinValue.SetValue(min);
            o.m_MaxValue.SetValue(max);
        });
    };
    // Limits are tested from both sides where the table has a pair. VOXK300_400 takes 30 positions
    // and refuses 31, VOXK200_100 takes 20 and refuses 21, and its digital text accepts the 20
    // characters of TWENTY-ONE CHARACTER but not the 21 with the final S. EIGHT CH has 8
    // characters, too many for VOXK700_120 but not for VOXK700_200. For a bar, a minimum equal to
    // the maximum passes.
    const CheckCase cases[] = {
        {"VOXK700_100", 71, positions(0), kErrValueTooSmall, "Positions"},
        {"VOX90_100", 71, positions(31), kErrValueTooLarge, "Positions"},
        {"VOXK700_600", 71, positions(31), kErrValueTooLarge, "Positions"},
        {"VOXK300_400", 71, positions(31), kErrValueTooLarge, "Positions"},
        {"VOXK300_400", 71, positions(30), 0, ""},
        {"VOX50_230", 71, positions(31), 0, ""},
        {"VOX50_230", 71, positions(81), kErrValueTooLarge, "Positions"},
        {"VOXK200_100", 71, positions(21), kErrValueTooLarge, "Positions"},
        {"VOXK200_100", 71, positions(20), 0, ""},
        {"VOX10", 71, positions(17), kErrValueTooLarge, "Positions"},
        {"VOXK700_100", 71, with<DTxText>([](auto& o) { SetAddress(o.m_IO, "M3"); }), kErrIONotWord, "IO"},
        {"VOXK700_100", 65, kNew, 3, "TextOn"},
        {"VOXK700_100", 65, onText("A\tB"), kErrInvalidCharacter, "TextOn"},
        {"VOX50_230", 65, onText("EIGHT CH"), kErrStringTooLong, "TextOn"},
        {"VOX90_100", 65, onText("EIGHT CH"), kErrStringTooLong, "TextOn"},
        {"VOXK700_120", 65, onText("EIGHT CH"), kErrStringTooLong, "TextOn"},
        {"VOXK50_100", 65, onText("EIGHT CH"), 0, ""},
        {"VOXK700_200", 65, onText("EIGHT CH"), 0, ""},
        {"VOXK300_100", 65, onText("EIGHT CH"), 0, ""},
        {"VOXK200_100", 65, onText("TWENTY-ONE CHARACTER"), 0, ""},
        {"VOXK200_100", 65, onText("TWENTY-ONE CHARACTERS"), kErrStringTooLong, "TextOn"},
        {"VOXK300_100", 65, with<DTxDigText>([](auto& o) { SetAddress(o.m_IO, "D1"); }), kErrIONotBit, "IO"},
        // The record end of the model's frames cannot stand in a text.
        {"VOX50_230", 65, onText("A#"), kErrInvalidCharacter, "TextOn"},
        {"VOX90_100", 65, onText("A#"), 0, ""},
        {"VOXK300_100", 65, onText("A\x01"), kErrInvalidCharacter, "TextOn"},
        {"VOXK300_100", 68, kNew, 3, "Text"},
        {"VOXK300_100", 68, choiceAt("M2"), kErrIONotWord, "IO"},
        {"VOXK300_100", 68, choiceAt("D2"), 0, ""},
        {"VOXK700_200", 68, choiceAt("M2"), kErrIONotWord, "IO"},
        {"VOXK700_100", 68, choiceAt("D2"), kErrIONotBit, "IO"},
        {"VOXK700_100", 68, choiceAt("M2"), 0, ""},
        {"VOX10", 68, with<DTxMultipleChoice>([](auto& o) { o.m_Text[7].SetText("EIGHT CH", 1); }), kErrStringTooLong,
         "Text"},
        {"VOXK700_200", 68, with<DTxMultipleChoice>([](auto& o) { o.m_Text[7].SetText("EIGHT CH", 1); }), 0, ""},
        {"VOXK700_100", 63, range(10, 5), kErrMinNotBelowMax, "MinValue"},
        {"VOXK700_100", 63, range(5, 5), 0, ""},
        {"VOXK300_100", 63, with<DTxAnaBar>([](auto& o) { o.m_Gain.SetValue(0); }), kErrValueTooSmall, "Gain"},
        {"VOXK300_100", 63, with<DTxAnaBar>([](auto& o) { o.m_Positions.SetValue(0); }), kErrValueTooSmall,
         "Positions"},
        {"VOX90_100", 63, with<DTxAnaBar>([](auto& o) { SetAddress(o.m_IO, "M1"); }), kErrIONotWord, "IO"},
        {"VOXK700_100", 64, with<DTxDateTime>([](auto& o) { o.m_Time.SetValue(0); }), kErrNoOptionSelected, ""},
        {"VOXK700_100", 64, with<DTxDateTime>([](auto& o) { o.m_Date.SetValue(1); }), 0, ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " kind " + std::to_string(c.kind));
        TextObjectModelModel model(c.model);
        std::unique_ptr<DBase> object = CreateObjectByTypeId(c.kind);
        c.setup(*object);
        DDataField* field = nullptr;
        EXPECT_EQ(textObjectModelVerified(*object, c.kind, &field), c.code);
        // A null field is compared as "", so a case with an empty name also fails when the check
        // points to a field that it should not name.
        EXPECT_EQ(std::string(field ? field->GetKeyword() : ""), c.field);
    }
}

// ----- reading

TEST(TextObjectModelTest, KRecordsKeepDefaultsForEmptyFields)
{
    {
        TextObjectModelModel model("VOXK700_110");
        int result = 0;
        // The row field is there but empty: the row stays 0 and the fields after it keep their
        // places.
        auto string = textObjectModelReceived(70, "\n4\nAB\n", &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(as<DTxStaticString>(string)->GetRow(), 0u);
        EXPECT_EQ(as<DTxStaticString>(string)->GetCol(), 4u);
        EXPECT_EQ(textObjectModelS(as<DTxStaticString>(string)->GetText()), "AB");

        // An empty block number is accepted and leaves 0, whereas the next record, which ends
        // before that field, is refused. The line feed that closes the field makes the difference.
        auto jump = textObjectModelReceived(67, "1\n2\n\n", &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(as<DTxJump>(jump)->m_BlockNo.GetValue(), 0);
        textObjectModelReceived(67, "1\n2\n", &result);
        EXPECT_EQ(result, 0); // no block number

        // Any direction code but 1 points right; the range starts from the
        // read defaults.
        auto bar = textObjectModelReceived(63, "0\n0\n\n0\n2\n\n\n\n", &result);
        // The record has 8 fields: row, column, an empty address, 0, the direction code 2 and
        // three empty ones for length, minimum and maximum. The fields after these are missing
        // altogether, and the record is still taken.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(as<DTxAnaBar>(bar)->m_Direction.GetValue(), DTxAnaBar::Right);
        EXPECT_EQ(as<DTxAnaBar>(bar)->m_MinValue.GetValue(), -32768.0);
        EXPECT_EQ(as<DTxAnaBar>(bar)->m_MaxValue.GetValue(), 32767.0);
        EXPECT_EQ(as<DTxAnaBar>(bar)->m_Positions.GetValue(), 40);

        // Ends after the weekday. The flags that are missing keep the values of a new object, in
        // which the time is already selected.
        auto clock = textObjectModelReceived(64, "2\n3\n1\n", &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(as<DTxDateTime>(clock)->m_Weekday.GetValue(), 1);
        EXPECT_EQ(as<DTxDateTime>(clock)->m_Time.GetValue(), 1); // the default
    }
    {
        // VOX90 needs the position; the static character takes 0 for an
        // empty one.
        TextObjectModelModel model("VOX90_100");
        // Starts from the opposite of the answer expected, so a call that left it unchanged could
        // not pass.
        int result = 1;
        // The row is there and the column is not, so the record is refused.
        textObjectModelReceived(64, "1\n", &result);
        EXPECT_EQ(result, 0);
        auto c = textObjectModelReceived(69, "\n7\nZ\n", &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(as<DTxStaticChar>(c)->GetRow(), 0u);
        EXPECT_EQ(as<DTxStaticChar>(c)->GetChar(), 'Z');
    }
}

// A terminal's records are outside input: records cut anywhere or filled
// with rubbish are read without harm, each field taken or left.
TEST(TextObjectModelTest, CutAndGarbledRecordsAreReadWithoutHarm)
{
    TextObjectProject project;
    WriteProfileString("General", "K50 Support ASCII", "YES");
    // The numbers sit at and past the edges: 4294967295 is the largest unsigned 32-bit value,
    // 99999999999 does not fit in 32 bits, and 1e999 is beyond a double. The run of x has no field
    // end at all, and the last entry has bytes outside ASCII.
    const std::vector<std::string> garbage = {"", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
                                              "4294967295\n99999999999\n-7\nnan\n1e999\n", std::string(200, 'x'),
                                              "@99999\n@\n@0\n\xff\xfe\n"};
    for (const char* name : {"VOX50_230", "VOX10", "VOX90_100", "VOXK700_100", "VOXK700_200", "VOXK300_100",
                             "VOXK200_100", "VOXK50_100"}) {
        TextObjectModelModel model(name);
        for (int kind : {63, 64, 65, 67, 68, 69, 70, 71}) {
            // A kind the model does not have has no encoder to read or write its record, so there
            // is nothing to try.
            if (!model->GetEncoder(kind))
                continue;
            SCOPED_TRACE(std::string(name) + " kind " + std::to_string(kind));
            std::unique_ptr<DBase> full = CreateObjectByTypeId(kind);
            const std::string frame = textObjectModelSent(*full);
            std::vector<std::string> inputs = garbage;
            // Cuts the model's own record after every possible length, from nothing up to one
            // character short. A record "6\n2\n12\n" gives, among others, "6", "6\n2" and
            // "6\n2\n12", so cuts fall inside fields as well as between them.
            for (size_t n = 0; n < frame.size(); ++n)
                inputs.push_back(frame.substr(0, n));
            for (const std::string& input : inputs) {
                // Neither of the two valid answers, so a reader that gave none would be noticed.
                int result = -1;
                std::unique_ptr<DBase> back = textObjectModelReceived(kind, input, &result);
                EXPECT_TRUE(result == 0 || result == 1);
                // Reading is only half of it: whatever values got into the object must also be fit
                // to be sized and sent, and textObjectModelSent expects that sending to succeed.
                back->ComputeSize();
                textObjectModelSent(*back);
            }
        }
    }
}

// ----- texts that would break a record

TEST(TextObjectModelTest, TextsNeverCarryFieldOrRecordEndsIntoARecord)
{
    {
        TextObjectModelModel model("VOXK700_110");
        // The literal is split because a hex escape takes every hex digit that follows: "\x05C" in
        // one piece would be the single character 0x5C.
        DTxStaticString string("A\nB\x05"
                               "C\x01",
                               0, 0);
        // Each control character is replaced by one space, so the text keeps its length and the
        // line feed inside it cannot be taken for the end of the field.
        EXPECT_EQ(textObjectModelSent(string), "0\n0\nA B C \n");
        DTxDigText digital;
        digital.m_TextOn.SetText("X\x07Y", 1);
        // The empty field before X Y is the off text, which was never set.
        EXPECT_EQ(textObjectModelSent(digital), "0\n0\n\n0\n\nX Y\n0\n");
    }
    TextObjectModelModel model("VOX50_230");
    DTxStaticChar c('#', 0, 0);
    // On this model # ends a record, and the character is sent as a space. The cell still gets its
    // field, unlike a character that shows nothing.
    EXPECT_EQ(textObjectModelSent(c), " \n");
}

TEST(TextObjectModelTest, TheProjectCheckReportsStaticTextTheModelCannotCarry)
{
    {
        TextObjectModelModel model("VOX50_230");
        DTxStaticString string("A#B", 0, 0);
        // This Verify belongs to the object and answers the other way round from the encoder's: 0
        // reports a fault and 1 means the text passes, as the same string does on VOXK700_200
        // below.
        EXPECT_EQ(string.Verify(nullptr), 0);
        DTxStaticChar c('#', 1, 2);
        EXPECT_EQ(c.Verify(nullptr), 0);
    }
    TextObjectModelModel model("VOXK700_200");
    DTxStaticString string("A#B", 0, 0);
    EXPECT_EQ(string.Verify(nullptr), 1);
    DTxStaticString control("A\x01", 0, 0);
    // A control character is refused even on the model that accepts #.
    EXPECT_EQ(control.Verify(nullptr), 0);
}

// ----- the project file

// Once a model judges its text objects, a block of every kind the model
// has still reads and writes back unchanged, and what the model uses stays.
TEST(TextObjectModelTest, BlocksOfEveryKindRoundTripThroughTheProjectFile)
{
    TextObjectProject project;
    for (const char* name : {"VOX50_230", "VOX10", "VOX90_100", "VOXK700_100", "VOXK710_200", "VOXK300_400",
                             "VOXK200_600", "VOXK50_100"}) {
        SCOPED_TRACE(name);
        TextObjectModelModel model(name);
        DTextBlock block(5);
        block.m_BlockWidth.SetValue(40);
        unsigned row = 0;
        // Takes over the object: it goes to the block, or is deleted when the model has no encoder
        // for its kind. The pointer may therefore be dangling after the call, which is why all
        // fields are set beforehand. The row moves on only for objects that are kept, so each
        // stands on a row of its own.
        auto add = [&](DTxObject* o) {
            if (!model->GetEncoder(o->GetTypeId())) {
                delete o;
                return;
            }
            o->SetRow(row++);
            block.AddTail(o);
        };
        auto* text = new DTxText;
        SetAddress(text->m_IO, "D10");
        text->m_Positions.SetValue(6);
        text->m_Man.SetValue(1);
        text->m_SecurityLevel.SetValue(2);
        add(text);
        auto* digital = new DTxDigText;
        SetAddress(digital->m_IO, "M1");
        digital->m_TextOn.SetText("ON", 1);
        // The level 3 is used by no other object in the block, the text having 2 and the clock 1.
        // The search for SecurityLevel=3 at the end can therefore only find this one.
        digital->m_SecurityLevel.SetValue(3);
        add(digital);
        auto* choice = new DTxMultipleChoice;
        SetAddress(choice->m_IO[0], "D20");
        choice->m_Text[2].SetText("HI", 1);
        choice->m_Man[2].SetValue(1);
        add(choice);
        auto* bar = new DTxAnaBar;
        SetAddress(bar->m_IO, "D30");
        bar->m_MinValue.SetValue(-5.5);
        bar->m_Direction.SetValue(DTxAnaBar::Left);
        add(bar);
        auto* clock = new DTxDateTime;
        clock->m_Date.SetValue(1);
        clock->m_SecurityLevel.SetValue(1);
        add(clock);
        auto* jump = new DTxJump;
        jump->m_BlockNo.SetValue(7);
        add(jump);
        // The row given here is set once more by add, to the same value, since add reads the
        // counter before raising it.
        add(new DTxStaticChar('Q', row, 0));
        add(new DTxStaticString("TEXT", row, 0));

        TextArchive out;
        out.OpenMemory();
        ASSERT_TRUE(block.WriteText(out));
        out.Close();
        const std::string written = out.GetWrittenText();

        TextArchive in;
        in.OpenText(written);
        // ReadText begins inside the level of the block, so the opening lines are passed and the
        // level is entered first.
        in.NextLine();
        in.NextLine();
        in.EnterLevel();
        DTextBlock back;
        ASSERT_TRUE(back.ReadText(in));
        EXPECT_EQ(back.GetCount(), block.GetCount());
        TextArchive again;
        again.OpenMemory();
        ASSERT_TRUE(back.WriteText(again));
        again.Close();
        // The whole text is compared, not single fields, so a value lost, changed or moved in
        // reading shows up for whatever kinds the model has.
        EXPECT_EQ(again.GetWrittenText(), written);

        // The fields the model uses are in the file.
        EXPECT_EQ(Contains(written, "IO=D10"), model->GetEncoder(71) != nullptr);
        // Expected without a condition because each of the eight models has a digital text. The
        // choice, by contrast, is missing on VOXK50_100, where its object was dropped by add.
        EXPECT_TRUE(Contains(written, "TextOn=ON"));
        EXPECT_EQ(Contains(written, "Text_2=HI"), model->GetEncoder(68) != nullptr);
        // The level is written only where the encoder says that it applies, so its absence on the
        // other models is checked too. The encoder is tested for null before the cast result is
        // used.
        EXPECT_EQ(Contains(written, "SecurityLevel=3"),
                  model->GetEncoder(65) &&
                      dynamic_cast<TOTxDigText*>(model->GetEncoder(65))->IsSecurityLevelApplicable());
    }
}

TEST(TextObjectModelTest, ADamagedRecordInABlockIsCountedAndLeftOut)
{
    TextObjectModelModel model("VOX90_100");
    // The message is made by the model so that its record end character is the one the model's
    // reader looks for.
    std::unique_ptr<TransferMessage> in = model->CreateTransferMessage();
    const std::string end(1, char(in->GetRecordEndChar()));
    // The first record stops after a single field and so lacks its column, which this model needs.
    // The second is a complete jump at row 2, column 0 to block 5. The reader has to pick up again
    // at the record end between them.
    ASSERT_TRUE(ReceiveText(*in, "TT\n1\n" + end + "TJ\n2\n0\n5\n" + end + "\x07"));
    DTextBlock block(5);
    auto* encoder = dynamic_cast<TOTextBlock*>(model->GetTextBlockEncoder());
    ASSERT_NE(encoder, nullptr);
    // The damaged record does not fail the block: the answer is still 1, and the loss shows only
    // in the count of skipped records.
    ASSERT_EQ(encoder->ReadBody(in.get(), &block), 1);
    ASSERT_EQ(block.GetCount(), 1); // the jump
    EXPECT_EQ(in->m_skippedRecords, 1);
}
