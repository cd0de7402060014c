#include "docmodel/DIOValue.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrTrend.h"

#include <gtest/gtest.h>

#include <memory>

// A copy of a field is the whole field: what the object shows of an address
// and the keyword older files wrote stay with the copy.
TEST(FieldCopyTest, ACopyKeepsWhatTheFieldAddsToItsBase)
{
    struct Shown {
        std::unique_ptr<DDataField> copy;
        int displayed, datatype;
    };
    DGrAnaBar::IOField bar;
    DGrAscii::IOField ascii;
    for (const Shown& s : {Shown{std::unique_ptr<DDataField>(bar.Clone()), 1, 1},
                           Shown{std::unique_ptr<DDataField>(ascii.Clone()), 1, 0}}) {
        auto* io = dynamic_cast<const DIOValue*>(s.copy.get());
        ASSERT_NE(io, nullptr);
        EXPECT_EQ(io->IsDisplayedValue(), s.displayed);
        EXPECT_EQ(io->ShowsDatatype(), s.datatype);
    }

    DGrTrend::MinValueField trendMin;
    DGrDiagram::XScaleTicField diagramTic;
    for (const DDataField* field :
         {static_cast<const DDataField*>(&trendMin), static_cast<const DDataField*>(&diagramTic)}) {
        std::unique_ptr<DDataField> copy(field->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->GetKeyword(), field->GetKeyword());
        EXPECT_STREQ(copy->GetOldKeyword(), field->GetOldKeyword());
        EXPECT_NE(copy->GetOldKeyword(), nullptr);
    }
}
