// Every graphic object kind, on every model that has its encoder: the
// object's redraw makes the drawing calls its encoder's drawing makes, and
// makes some. A kind added to the type table without a row below fails,
// so no kind can be drawn by nobody again.

#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAlarmBanner.h"
#include "encoders/TOGrAnaBar.h"
#include "encoders/TOGrAnaNumeric.h"
#include "encoders/TOGrAnaSlide.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrClocks.h"
#include "encoders/TOGrDiagram.h"
#include "encoders/TOGrDigText.h"
#include "encoders/TOGrFill.h"
#include "encoders/TOGrJump.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOGrLibText.h"
#include "encoders/TOGrMultipleChoice.h"
#include "encoders/TOGrNumericTable.h"
#include "encoders/TOGrShapes.h"
#include "encoders/TOGrStaticText.h"
#include "encoders/TOGrSysMonitor.h"
#include "encoders/TOGrTCPIPCmdPrompt.h"
#include "encoders/TOGrTrend.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrAnaSlide.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrClocks.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrDigFill.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "screenobjects/DGrNumericTable.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DGrTrend.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Draws the object with the encoder directly; false when the encoder is not
// of the drawing class.
using EncoderDraw = bool (*)(TObject*, DGrObject*);

template <class Object, class Encoder>
bool drawWith(TObject* encoder, DGrObject* object)
{
    auto* e = dynamic_cast<Encoder*>(encoder);
    auto* o = dynamic_cast<Object*>(object);
    if (!e || !o)
        return false;
    e->Draw(o);
    return true;
}

const std::map<int, EncoderDraw>& encoderDraws()
{
    static const std::map<int, EncoderDraw> draws = {
        {kKindGrAlarmBanner, &drawWith<DGrAlarmBanner, TOGrAlarmBanner>},
        {kKindGrAnaBar, &drawWith<DGrAnaBar, TOGrAnaBar>},
        {kKindGrAnaFill, &drawWith<DGrAnaFill, TOGrAnaFill>},
        {kKindGrAnaNumeric, &drawWith<DGrAnaNumeric, TOGrAnaNumeric>},
        {kKindGrAnaSlide, &drawWith<DGrAnaSlide, TOGrAnaSlide>},
        {kKindGrAnaSMeter, &drawWith<DGrAnaSMeter, TOGrAnaSMeter>},
        {kKindGrAnaVU, &drawWith<DGrAnaVU, TOGrAnaVU>},
        {kKindGrArc, &drawWith<DGrArc, TOGrArc>},
        {kKindGrAscii, &drawWith<DGrAscii, TOGrAscii>},
        {kKindGrClockAnalog, &drawWith<DGrClockAnalog, TOGrClockAnalog>},
        {kKindGrClockDigital, &drawWith<DGrClockDigital, TOGrClockDigital>},
        {kKindGrDiagram, &drawWith<DGrDiagram, TOGrDiagram>},
        {kKindGrDigFill, &drawWith<DGrDigFill, TOGrDigFill>},
        {kKindGrDigText, &drawWith<DGrDigText, TOGrDigText>},
        {kKindGrEllipse, &drawWith<DGrEllipse, TOGrEllipse>},
        {kKindGrJump, &drawWith<DGrJump, TOGrJump>},
        {kKindGrKeyBox, &drawWith<DGrKeyBox, TOGrKeyBox>},
        {kKindGrLine, &drawWith<DGrLine, TOGrLine>},
        {kKindGrMultipleChoice, &drawWith<DGrMultipleChoice, TOGrMultipleChoice>},
        {kKindGrNumericTable, &drawWith<DGrNumericTable, TOGrNumericTable>},
        {kKindGrRectangle, &drawWith<DGrRectangle, TOGrRectangle>},
        {kKindGrStaticText, &drawWith<DGrStaticText, TOGrStaticText>},
        {kKindGrTouchKey, &drawWith<DGrTouchKey, TOGrTouchKey>},
        {kKindGrSysMonitor, &drawWith<DGrSysMonitor, TOGrSysMonitor>},
        {kKindGrTrend, &drawWith<DGrTrend, TOGrTrend>},
        {kKindGrTCPIPCmdPrompt, &drawWith<DGrTCPIPCmdPrompt, TOGrTCPIPCmdPrompt>},
        {kKindGrLibText, &drawWith<DGrLibText, TOGrLibText>},
    };
    return draws;
}

// The kinds that are drawn without an encoder's drawing: the symbols draw
// their pictures themselves, groups draw their members, and the OPC object
// is a frame of the editor's.
const std::set<int> kDrawnByThemselves = {kKindGrDigSymbol, kKindGrMultiSymbol, kKindGrStaticSymbol,
                                          kKindGrGroup,     kKindGrGroupObject, kKindGrOPC};

} // namespace

TEST(EveryKindDraws, ARedrawMakesTheCallsOfItsEncodersDrawing)
{
    TextObjectProject project;
    int count = 0;
    const ObjectTypeRow* rows = GetObjectTypeRows(&count);
    std::set<int> drawnSomewhere;
    const std::vector<std::string> models = EveryModelClass();
    for (const std::string& name : models) {
        CurrentModel model(name);
        ASSERT_TRUE(model.get()) << name;
        for (int i = 0; i < count; ++i) {
            const int kind = rows[i].kind;
            std::unique_ptr<DBase> made = CreateObjectByTypeId(kind);
            auto* object = dynamic_cast<DGrObject*>(made.get());
            if (!object || kDrawnByThemselves.count(kind))
                continue;
            const auto draw = encoderDraws().find(kind);
            ASSERT_NE(draw, encoderDraws().end()) << rows[i].keyword << " has no drawing in this table";
            TObject* encoder = model->GetEncoder(kind);
            if (!encoder)
                continue;
            // Two equal objects: a drawing may refit what it draws.
            std::unique_ptr<DBase> twin = CreateObjectByTypeId(kind);
            auto* same = dynamic_cast<DGrObject*>(twin.get());
            ASSERT_NE(same, nullptr);
            for (DGrObject* o : {object, same}) {
                o->SetX(8);
                o->SetY(6);
            }
            RecordingDrawing byEncoder;
            ASSERT_TRUE(draw->second(encoder, same)) << rows[i].keyword << " on " << name;
            if (byEncoder.calls.empty())
                continue; // this model draws nothing of the kind
            RecordingDrawing byObject;
            object->Redraw(0, 0);
            EXPECT_EQ(byObject.calls, byEncoder.calls) << rows[i].keyword << " on " << name;
            drawnSomewhere.insert(kind);
        }
    }
    // Each kind in the table is drawn on at least one model.
    for (const auto& [kind, draw] : encoderDraws())
        EXPECT_TRUE(drawnSomewhere.count(kind)) << GetKeywordOfType(kind) << " is drawn on no model";
}
