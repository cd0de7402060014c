#pragma once
// The base of every graphic object: a position in terminal display pixels
// and the geometry the graphic block editor works with (size, edges,
// rectangles, eight resize handles, hit and intersection tests), adapting
// to another terminal model, the next object of a series, descriptions and
// the print routines of the graphic kinds. It stores no size: the bases
// below it decide how the size is held.

#include "docmodel/DDataField.h"
#include "docmodel/DReplacement.h"
#include "docmodel/KeywordField.h"
#include "screenobjects/DBlockObject.h"
#include "screenobjects/DGeometry.h"
#include "strings/content.h"

class DFColor;
class DFFont;
class DFLineWidth;
class DFPattern;
class DFFrame;
class DGrGroup;
class DGraphicBlock;
class GraphBlockEditor;

class DGrObject : public DBlockObject {
    DECLARE_DYNAMIC(DGrObject)
    DECLARE_FIELD_LEVEL(DGrObject, DBlockObject)
public:
    using XPosField = KeywordField<DInteger, "x">;
    using YPosField = KeywordField<DInteger, "y">;
    // Size fields of the sized bases and the primitives.
    using XSizeField = KeywordField<DInteger, "xSize">;
    using YSizeField = KeywordField<DInteger, "ySize">;

    DGrObject() = default;
    DGrObject(int x, int y);

    // ----- document object operations
    void GetTypeName(CString& text) const override { text = GetDescription(); }
    int RemoveUnsupported(int apply) override;
    std::unique_ptr<DReplacement> TakeReplacement() override { return m_replacement.Take(); }
    int CanDelete() const override;
    // The dynamic functions of a kind: it takes those of GetDynFunctions
    // that the current terminal has.
    int CanHaveEvent() const override { return TakesFunction(TakesEvent, 136); }
    int CanHaveDigitalProperty() const override { return TakesFunction(TakesDigital, 137); }
    int CanHaveAnalogProperty() const override { return TakesFunction(TakesAnalog, 138); }
    int CanHaveSizeFunc() const override { return TakesFunction(TakesSize, 140); }
    int CanHaveMoveFunc() const override { return TakesFunction(TakesMove, 141); }
    enum DynFunction : unsigned {
        TakesEvent = 1,
        TakesDigital = 2,
        TakesAnalog = 4,
        TakesSize = 8,
        TakesMove = 16,
        TakesAll = 31
    };
    // The DynFunction flags of the kind; none unless it names them.
    virtual unsigned GetDynFunctions() const { return 0; }

    // ----- geometry
    virtual void SetX(int x) { m_x.SetValue(x); }
    virtual int GetX() const { return m_x.GetValue(); }
    virtual void SetY(int y) { m_y.SetValue(y); }
    virtual int GetY() const { return m_y.GetValue(); }
    virtual void SetWidth(int) {}
    virtual int GetWidth() const { return 1; }
    virtual void SetHeight(int) {}
    virtual int GetHeight() const { return 1; }
    virtual int SetRight(int r);
    virtual int GetRight() const { return GetWidth() + GetX() - 1; }
    virtual int SetBottom(int b);
    virtual int GetBottom() const { return GetHeight() + GetY() - 1; }
    virtual int GetBottomRight(DPoint& out) const;
    virtual void GetRect(DRect& out) const;
    // Needs a current terminal with a display.
    virtual void SetRect(const DRect& r);
    virtual void SetCorners(DPoint p1, DPoint p2);
    virtual void GetCorners(DPoint& topLeft, DPoint& bottomRight) const;
    virtual bool IntersectsRect(const DRect& r) const;
    virtual bool IntersectsRect(int left, int top, int right, int bottom) const;
    virtual bool HitTest(const DPoint& p) const { return HitTest(p.x, p.y); }
    virtual bool HitTest(int x, int y) const;
    virtual void Redraw(int, int) { Draw(); }
    virtual void RedrawStatic(int a, int b)
    {
        if (IsStatic())
            Redraw(a, b);
    }
    virtual void RedrawDynamic(int a, int b)
    {
        if (!IsStatic())
            Redraw(a, b);
    }
    virtual void Draw() {}
    virtual int OpenProperties(const DPoint&) { return EditProperties(0); }
    virtual bool GetHandle(int index, int& cursorKind, DPoint& position) const;
    virtual bool MoveHandle(int kind, const DPoint& p);
    virtual int IsFreeSize() const { return 0; }
    virtual int IsFixedSize() const { return 0; }
    virtual int IsTextObject() const { return 0; }
    virtual int IsPrimitive() const { return 0; }
    virtual int IsStatic() const { return 0; }
    virtual int GetPattern(DFPattern&) const { return 0; }
    virtual int GetLineWidth(DFLineWidth&) const { return 0; }
    virtual int GetFont(DFFont&) const { return 0; }
    // The colours of the fields below; 0 for a colour the object has not.
    virtual int GetBgColor(DFColor& out) const;
    virtual int GetFgColor(DFColor& out) const;
    virtual int SetPattern(const DFPattern&) { return 0; }
    virtual int SetLineWidth(const DFLineWidth&) { return 0; }
    virtual int SetFont(const DFFont&) { return 0; }
    virtual int SetFontNoRefit(const DFFont&) { return 0; }
    virtual int RefitRect() { return 0; }
    virtual int SetBgColor(const DFColor& color);
    virtual int SetFgColor(const DFColor& color);
    // The fields that hold the object's background and foreground colours;
    // null for a colour the object has not.
    virtual const DFColor* GetBgColorField() const { return nullptr; }
    virtual const DFColor* GetFgColorField() const { return nullptr; }
    // The rectangle the drawing covers; kinds that draw beyond the position
    // rectangle (frames, scales) make it larger.
    virtual void GetDrawRect(DRect& out) const { GetRect(out); }
    virtual int GetNameId() const { return IDS_UNDEFINED_OBJECT; }
    virtual int IsGroup() const { return 0; }
    // The next object of a series: the step between previous and current
    // repeated once more, I/O addresses stepped by the controller's driver.
    // The caller owns the answer; null when nothing was created.
    virtual DGrObject* CreateNextInSeries(DGrObject* previous, DGrObject* current, bool& reserved, bool& clamped);
    // Places created the step from previous to current on from current,
    // held on the display with its far edge at least spare short of the
    // display's own; clamped is set when it had to be held.
    static void PlaceNextInSeries(DGrObject* created, const DGrObject* previous, const DGrObject* current, int spare,
                                  bool& clamped);
    virtual int IsEditable() const { return CanDelete(); }

    // ----- non-virtual operations
    // The nearest enclosing graphic block; null when there is none.
    DGraphicBlock* GetGraphicBlock() const;
    DGrGroup* GetGroup() const { return m_group; }
    void SetGroup(DGrGroup* group) { m_group = group; }
    GraphBlockEditor* GetEditor() const { return m_editor; }
    void SetEditor(GraphBlockEditor* editor) { m_editor = editor; }
    bool IsInsideRect(int left, int top, int right, int bottom) const;
    bool IsInsideRect(const DRect& r) const { return IsInsideRect(r.left, r.top, r.right, r.bottom); }
    // By y, then x, then kind.
    static int CompareForSort(const DGrObject* a, const DGrObject* b);
    // "Block 12: Static text, [40,16]".
    CString GetDescription() const;

    DGrObject& operator=(const DGrObject& other);
    bool operator==(const DGrObject& other) const;

    // ----- print routines of the graphic kinds
    int PrintHeading(CPrintFormatter* formatter, const char* title);
    int PrintHeading(CPrintFormatter* formatter, unsigned titleId);
    // A list-form line: the name in capitals, the position and three
    // columns; a 16-bit column b holds texts of the current language.
    int PrintRow(CPrintFormatter* formatter, const char* name, const char* a, const char* b, const char* c);
    int PrintRow(CPrintFormatter* formatter, unsigned nameId, const char* a, const char* b, const char* c);
    int PrintRow(CPrintFormatter* formatter, unsigned nameId, const char* a, const CStringW& b, const char* c);
    static int PrintColumns(CPrintFormatter* formatter, const char* a, const char* b, const char* c, const char* d);
    // The start of a list-form line, up to column b.
    CString RowHead(const char* name, const char* a) const;
    static int PrintFrameField(CPrintFormatter* formatter, const char* label, const DFFrame& frame);
    static int PrintFrameField(CPrintFormatter* formatter, unsigned labelId, const DFFrame& frame);

    XPosField m_x;
    YPosField m_y;

protected:
    // The current terminal's display size; 0 x 0 without one.
    static void GetDisplaySize(int& width, int& height);
    // Kinds that place parts of their own from the object's rectangle (a
    // group's members) do so here: SetRect calls it after every change of
    // the size and once more at its end.
    virtual void FollowRect() {}
    // A terminal change turns this object into the replacement's objects:
    // the owner puts them in its place after RemoveUnsupported returns.
    void LeaveReplacement(std::unique_ptr<DReplacement> replacement) { m_replacement.Set(std::move(replacement)); }
    // The same for a single object, its rectangle first refitted by its own
    // kind's rule.
    void LeaveReplacementBy(std::unique_ptr<DGrObject> other);

private:
    // The function kind on the current terminal where the kind takes flag.
    int TakesFunction(unsigned flag, int functionKind) const;
    PendingReplacement m_replacement;
    DGrGroup* m_group = nullptr;
    GraphBlockEditor* m_editor = nullptr;
};

// The field level of a concrete graphic kind (see DBlockObject.h).
#define IMPLEMENT_GRAPHIC_KIND_LEVEL(cls, base) IMPLEMENT_OBJECT_KIND_LEVEL(cls, base)
