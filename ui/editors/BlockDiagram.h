#pragma once
// The block manager's diagram: one box per block of the project and one
// arrow per way the operator can get from one block to another. The boxes
// are laid out as a left-to-right tree under three roots (the start block,
// the global keys and the blocks nothing leads to), the arrows are routed
// with right-angled bends around the boxes, and the whole is drawn flat or
// raised on a device context, on screen or on the documentation's pages.
//
// Project objects report their references through AddBlockReference
// (docmodel/BlockReferences.h), which the program points at
// BlockDiagram::AddReference (InstallBlockDiagramServices).
//
// Coordinates are logical units of the view's mapping (36 units are 1 cm
// at 100 % zoom); rectangles exclude their right and bottom edges.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/GdiTypes.h"
#include "platform/base/Object.h"
#include "platform/ui/Gdi.h"

#include <memory>
#include <vector>

class BlockDiagram;
class CPageData;
class CPrintFormatter;
class DBase;
class DBlock;
class DocPrintOptions;
class DProject;

// A corner of a reference line, with the band inside which it may slide
// when lines lying on top of each other are pushed apart.
struct RoutePoint {
    int x = 0;
    int y = 0;
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;

    RoutePoint() = default;
    RoutePoint(int ax, int ay) : x(ax), y(ay), xMin(ax), xMax(ax), yMin(ay), yMax(ay) {}
    CPoint Point() const { return CPoint(x, y); }
};

class BlockReference;

class BlockNode : public CObject {
public:
    static constexpr unsigned kNoBlock = 0xFFFF;
    static constexpr unsigned kNotPlaced = 0xFFFF;

    BlockNode(BlockDiagram* diagram, unsigned number, DBlock* block);
    ~BlockNode() override = default;

    // The box; answers whether the node was placed by the last layout.
    bool GetRect(CRect& rect) const;
    bool HitTest(CPoint point) const;
    // The expand box: only on a visible node that has children.
    bool GetExpandBoxRect(CRect& rect) const;
    bool IsInsideRect(const CRect& rect) const;
    bool IsPseudo() const { return m_block == nullptr; }
    // The block's name (its number when it has none); a pseudo node's text.
    CString GetLabel() const;
    // The label as the project holds it (OEM page): a block's name, or its
    // number when it has none.
    CString GetOemLabel() const;

    // Port types 0-3: the side centres (top, right, bottom, left); 4-7 the
    // corners (top-left, top-right, bottom-right, bottom-left).
    RoutePoint GetPortPoint(int type) const;
    // The next free place on a side (0 top, 1 right, 2 bottom, 3 left):
    // the centre, then 5 further each way by turns.
    RoutePoint AllocatePort(int side);

    void Draw(CDC* dc, int& depth);
    void DrawHandles(CDC* dc) const;

    BlockDiagram* m_diagram;
    unsigned m_number;
    CString m_label;
    CString m_displaySignal;
    bool m_expanded = true;
    unsigned m_column = kNotPlaced;
    unsigned m_row = kNotPlaced;
    bool m_reached = false;
    bool m_visible = false;
    bool m_selected = false;
    unsigned m_childCount = 0;
    // References leaving this node; the diagram owns them.
    std::vector<BlockReference*> m_outgoing;
    DBlock* m_block;
    BlockNode* m_treeParent = nullptr;
    // Reference ends on each side in the current routing, by side number.
    unsigned m_ports[4] = {};

private:
    friend class BlockDiagram;
    void AssignLevels();
    void PlaceTree();
};

class BlockReference : public CObject {
public:
    // Kinds: 1 jump object, 2 key jump, 3 key display signal, 4 touch key
    // jump, 5 touch key display signal, 6 macro event jump, 7 the link of
    // a block nothing leads to.
    static constexpr int kUnreferencedLink = 7;

    BlockReference(BlockDiagram* diagram, int kind, unsigned from, unsigned to, DBase* object);
    ~BlockReference() override = default;

    bool IsEqual(const BlockReference& other) const;
    bool IsDrawn() const;
    bool HitTest(CPoint point) const;
    bool IsInsideRect(const CRect& rect) const;
    // The two nearest ports of the source and the target.
    void GetStraightEnds(RoutePoint& start, RoutePoint& end) const;
    void Route(int pass);
    void RouteOrthogonal(int pass);
    // Pushes this line's segment A-B off the other's segments that lie on
    // it; answers whether it moved.
    bool SeparateSegment(RoutePoint& a, RoutePoint& b, const BlockReference& other) const;
    void Draw(CDC* dc) const;
    void DrawHandles(CDC* dc) const;

    BlockDiagram* m_diagram;
    int m_kind;
    unsigned m_from;
    unsigned m_to;
    BlockNode* m_fromNode = nullptr;
    BlockNode* m_toNode = nullptr;
    DBase* m_object;
    bool m_visited = false;
    bool m_selected = false;
    bool m_duplicate = false;
    std::vector<RoutePoint> m_bends;

private:
    void SeparateOverlaps();
};

// What measuring needs of the name font: its average character width and
// the width of a text in it.
class BlockTextMetric {
public:
    virtual ~BlockTextMetric() = default;
    virtual int GetAverageCharWidth() = 0;
    virtual int GetTextWidth(const CString& text) = 0;
};

class BlockDiagram : public CObject {
public:
    explicit BlockDiagram(DProject* project);
    ~BlockDiagram() override;
    BlockDiagram(const BlockDiagram&) = delete;
    BlockDiagram& operator=(const BlockDiagram&) = delete;

    // ----- building
    void Build();
    // Called by the producers of references; answers the new reference,
    // which the diagram owns.
    BlockReference* AddReference(unsigned from, unsigned to, int kind, DBase* object);
    // The adder that the program installs for the producers.
    static void AddReferenceOf(BlockDiagram* diagram, unsigned from, unsigned to, int kind, DBase* object);

    // ----- layout
    void Relayout();
    void PlaceNodes();
    void RouteAll();
    // The box sizes from the fonts on the DC (or a metric standing for
    // them); a change of size routes the references again.
    void Measure(CDC* dc);
    void Measure(BlockTextMetric& metric);

    // ----- hit tests
    BlockNode* NodeAt(CPoint point) const;
    BlockNode* ExpandBoxAt(CPoint point) const;
    BlockReference* ReferenceAt(CPoint point) const;
    BlockNode* FindNode(unsigned number) const;
    bool IsCellRangeOccupied(unsigned c1, unsigned r1, unsigned c2, unsigned r2) const;
    bool AnyNodeInRange(unsigned c1, unsigned r1, unsigned c2, unsigned r2) const;

    // ----- keeping in step with the project (true when something changed)
    bool AddBlock(unsigned number);
    bool RemoveBlock(unsigned number);
    bool RefreshBlock(unsigned number);
    bool RefreshGlobalKeys();
    // Takes the reference out and destroys it; false when it is not one
    // of the diagram's references.
    bool RemoveReference(BlockReference* reference);

    // ----- settings
    void LoadSettings();
    void StoreSettings() const;

    // ----- drawing and printing
    void Draw(CDC* dc);
    void DrawSelection(CDC* dc);
    static void ComputeArrowHead(CPoint start, CPoint end, double length, double angle, CPoint& base, CPoint& wing1,
                                 CPoint& wing2);
    void DrawSegment(CDC* dc, CPoint start, CPoint end) const;
    void Draw3DSegment(CDC* dc, CPoint start, CPoint end) const;
    void DrawArrowSegment(CDC* dc, CPoint start, CPoint end, double length, double angle) const;
    void Draw3DArrowSegment(CDC* dc, CPoint start, CPoint end, double length, double angle) const;
    static void DrawMark(CDC* dc, CPoint point, int placement);
    // The documentation section: the title, then the diagram fitted to the
    // page or tiled over pages at the scale (per cent, 0 fits).
    int PrintDiagram(CPrintFormatter* formatter, int scale);
    int PrintPages(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);

    // ----- state
    DProject* m_project;
    std::vector<std::unique_ptr<BlockReference>> m_references;
    std::vector<std::unique_ptr<BlockNode>> m_nodes;
    std::vector<std::unique_ptr<BlockReference>> m_pending;
    bool m_collectToPending = false;
    BlockNode* m_startNode = nullptr;
    BlockNode* m_globalNode = nullptr;
    BlockNode* m_unrefNode = nullptr;
    // The links of the Unref node to the blocks nothing leads to; they are
    // in its outgoing list and nowhere else.
    std::vector<std::unique_ptr<BlockReference>> m_unrefLinks;
    int m_columnPitch = 250;
    int m_rowPitch = 30;
    int m_nodeHeight = 20;
    int m_nodeWidth = 210;
    int m_originX = 15;
    int m_originY = 5;
    int m_boxSize = 0;
    unsigned m_deepest = 0;
    unsigned m_rowCount = 0;
    CFont m_nameFont;
    CFont m_numberFont;
    CPen m_highlightPen;
    CPen m_facePen;
    CPen m_shadowPen;
    CBrush m_faceBrush;
    LOGFONT m_nameLogFont{};
    LOGFONT m_numberLogFont{};
    int m_nameHeight = 0;
    int m_numberHeight = 0;
    // The scale of the last print-out.
    int m_printScale = 0;

    bool m_Block3DLook = true;
    bool m_BlockDrawName = true;
    bool m_BlockDrawNo = false;
    bool m_BlockDrawIO = false;
    COLORREF m_ColorBlockGraph = RGB(255, 0, 0);
    COLORREF m_ColorBlockText = RGB(0, 255, 0);
    COLORREF m_ColorBlockSystem = RGB(0, 0, 255);
    COLORREF m_ColorBlockPseudo = RGB(255, 255, 255);
    COLORREF m_ColorBlockTextName = RGB(0, 0, 0);
    COLORREF m_ColorBlockTextNo = RGB(0, 0, 0);
    bool m_RefDrawToHigher = false;
    bool m_RefDrawToSame = false;
    bool m_RefDrawToLower = true;
    bool m_Ref3DLook = true;
    bool m_RefDrawStraight = true;
    COLORREF m_ColorRefText = RGB(0, 0, 0);
    bool m_EditInsertKeyField = true;
    bool m_EditDelKeyField = true;
    bool m_EditDelRef = true;
    bool m_OpenNewBlock = true;

private:
    friend class BlockNode;
    void MarkReachable(BlockNode* node);
    void AttachGlobalReferences();
    void AttachUnreferencedBlocks();
    void ResolveNodes(BlockReference* reference) const;
    void DeleteUnrefLinks();
    // Collects the references of obj into the pending list.
    void CollectPending(DBase* object);
    // Brings the node's outgoing list in step with the pending list.
    bool SyncPending(BlockNode* node);
    // Takes the reference out of every list and destroys it.
    void DestroyReference(BlockReference* reference);
    bool WalkOccupied(const BlockNode* node, unsigned c1, unsigned r1, unsigned c2, unsigned r2) const;
    void PrintTile(CPrintFormatter* formatter, CDC* dc, CSize resolution, int scale, int firstColumn, int firstRow,
                   int columns, int rows, int offsetY);

    std::vector<BlockNode*> m_candidates;
    // Shared by the placing walks.
    unsigned m_level = 0;
    unsigned m_rowCounter = 0;
};

// Points the producers of block references at the diagram and the
// project's documentation at the diagram's print-out.
void InstallBlockDiagramServices();
void UninstallBlockDiagramServices();
