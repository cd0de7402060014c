#pragma once
// Helpers of the symbol tests: the symbol encoder families with a message
// form of their own (the bitmap formats are not the business of these
// tests), a bitmap maker, and the project-file round trips of one object.

#include "docmodel/TextArchive.h"
#include "encoders/TOSymbol.h"
#include "project/DSymbol.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <string>

// A symbol encoder of one family whose message data is the name, the width
// and the height, spread over `packages` frames (each further frame holds
// a dot).
template <class Base>
struct TestSymbolEncoder : Base {
    using Base::Base;
    static inline int packages = 1;
    static inline int remaining = 0;

    int Encode(TransferMessage* m, DSymbol* s) override
    {
        if (TransferMessage::GetFrameNumber(m->SendFrame()) == 0) {
            remaining = packages - 1;
            m->WriteString(s->m_Name.GetString());
            m->WriteUInt(unsigned(s->m_XSize.GetValue()));
            m->WriteUInt(unsigned(s->m_YSize.GetValue()));
        } else {
            --remaining;
            m->WriteString(".");
        }
        return remaining <= 0;
    }
    int Decode(TransferMessage* m, DSymbol* s) override
    {
        if (m->GetFrameNumber() != 0)
            return 1;
        CString name;
        uint32_t x = 0, y = 0;
        // A first package without its sizes is refused, as the real
        // readers refuse damaged ones.
        if (!m->ReadString(name) || !m->ReadUInt(x) || !m->ReadUInt(y))
            return 0;
        s->m_Name.SetText(name);
        s->CreateBlankBitmap(int(x), int(y));
        return 1;
    }
};

// Registers the test families as "TestSymbol", "TestSymbol_K700",
// "TestSymbol_K300", "TestSymbol_K700_200" and "TestSymbol_K700_620".
inline void RegisterTestSymbolEncoders()
{
    TestSymbolEncoder<TOSymbol>::packages = 1;
    TestSymbolEncoder<TOSymbol_K700>::packages = 1;
    TestSymbolEncoder<TOSymbol_K300>::packages = 1;
    TestSymbolEncoder<TOSymbol_K700_200>::packages = 1;
    TestSymbolEncoder<TOSymbol_K700_620>::packages = 1;
    RegisterEncoderFactory("TestSymbol", [](Terminal* t) -> TObject* { return new TestSymbolEncoder<TOSymbol>(t); });
    RegisterEncoderFactory("TestSymbol_K700",
                           [](Terminal* t) -> TObject* { return new TestSymbolEncoder<TOSymbol_K700>(t); });
    RegisterEncoderFactory("TestSymbol_K300",
                           [](Terminal* t) -> TObject* { return new TestSymbolEncoder<TOSymbol_K300>(t); });
    RegisterEncoderFactory("TestSymbol_K700_200",
                           [](Terminal* t) -> TObject* { return new TestSymbolEncoder<TOSymbol_K700_200>(t); });
    RegisterEncoderFactory("TestSymbol_K700_620",
                           [](Terminal* t) -> TObject* { return new TestSymbolEncoder<TOSymbol_K700_620>(t); });
}

// A bitmap of 8 bits per pixel in the current display's colours whose
// pixel (x, y) is value(x, y).
template <class F>
Dib IndexedBitmap(int width, int height, F value)
{
    Dib dib = CreateDib(width, height, 8);
    TDisplay* display = GetTerminal()->GetDisplay();
    for (int i = 0; i < display->GetColorCount(); ++i) {
        const TColorRGB c = display->GetPaletteColor(i);
        RGBQUAD q;
        q.rgbRed = c.red;
        q.rgbGreen = c.green;
        q.rgbBlue = c.blue;
        dib.SetColor(uint32_t(i), q);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetDibPixel(dib, x, y, value(x, y));
    return dib;
}

// The key lines an object writes for its fields (and bitmap).
inline std::string FieldLines(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteFields(ar));
    return ar.GetWrittenText();
}

// Reads key lines into an object as the body of its section.
inline void ReadLines(DBase& object, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText("[Symbol]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    object.ReadText(ar);
}
