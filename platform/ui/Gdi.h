#pragma once
// Drawing: device contexts over a window being painted or over a bitmap in
// memory, with the pens, brushes, fonts and bitmaps selected into them.
// Coordinates are pixels; rectangles exclude their right and bottom edge.

#include "platform/base/CString.h"
#include "platform/base/GdiTypes.h"
#include "platform/ui/Window.h"

#include <memory>

class QWidget;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct DCImpl;
struct BitmapImpl;

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : UINT {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
enum : UINT {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_NOPREFIX = 0x800,
    DT_CALCRECT = 0x400,
};
enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
enum : int { LOGPIXELSX = 88, LOGPIXELSY = 90, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12 };
enum : int { HORZSIZE = 4, VERTSIZE = 6, RASTERCAPS = 38 };
// Mapping modes: MM_TEXT draws in pixels; MM_ANISOTROPIC maps a logical
// point p to (p - window origin) x viewport extent / window extent +
// viewport origin, each axis on its own.
enum : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
// Raster capability: the device copies bitmaps.
enum : int { RC_BITBLT = 1 };
// Mixes of the pen and brush with what lies below: R2_NOTXORPEN inverts it
// where black is drawn (so drawing twice restores it); raster devices only.
enum : int { R2_NOTXORPEN = 10, R2_COPYPEN = 13 };
enum : DWORD { SRCCOPY = 0x00CC0020, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062, DSTINVERT = 0x00550009 };
// Results of the page calls of a print job.
enum : int { SP_ERROR = -1, SP_APPABORT = -2 };

class CDC;
class CFileException;
class Dib;
struct RGBQUAD;
// Called by a printer DC while pages are sent: answers 0 to abort the job.
using ABORTPROC = BOOL (*)(CDC* dc, int error);

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
    bool m_valid = false;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    COLORREF m_color = 0;
    bool m_valid = false;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* font);
    // Size in tenths of a point.
    BOOL CreatePointFont(int pointSize10, const char* face);
    BOOL GetLogFont(LOGFONT* font) const;
    BOOL DeleteObject();
    bool IsValid() const { return m_valid; }
    // The face the system draws this font with: its own face when the
    // system has it (a registered font resource, say), else the substitute
    // it picks. Empty for a font not created.
    CString GetMatchedFaceName() const;
    LOGFONT m_logFont{};
    bool m_valid = false;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
};

class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;
    // An image of the program's bitmap resources; false when there is none.
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // A monochrome bitmap (one plane of one bit per pixel) from its rows:
    // each row padded to a 16-bit boundary, the leftmost pixel in the high
    // bit, a 1 bit white. False for another format or an empty size.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL GetBitmap(BITMAP* info) const;
    BOOL DeleteObject();
    bool IsValid() const;
    // The colour of a pixel (0 outside).
    COLORREF GetPixel(int x, int y) const;
    // Writes the image as a picture file (the type by the extension).
    BOOL Save(const char* path) const;
    // A device bitmap holding a DIB's pixels in the DIB's own colours;
    // false for a DIB that is malformed or run-length encoded.
    BOOL CreateFromDib(const Dib& dib);
    // A copy of the screen area of width x height pixels at (x, y) in
    // screen coordinates; false for an empty area or when the screen cannot
    // be read.
    BOOL CaptureScreen(int x, int y, int width, int height);
    BitmapImpl* Impl() const { return m_impl.get(); }

private:
    std::unique_ptr<BitmapImpl> m_impl;
};

// The pixels of a device bitmap as a new DIB of 1, 4, 8 or 24 bits per
// pixel. Below 24 bits the colour table is the given colours and each pixel
// takes the index of the nearest one (least sum of squared differences,
// the first of equals). Null without a bitmap, for another bit count, for
// no colours or more than the bit count holds, or when memory is short.
Dib GetDIBits(const CBitmap& bitmap, int bitCount, const RGBQUAD* colors, int count);

// Registers a bitmap resource drawn by the program (id -> a painter that
// draws it on a DC of the given size).
using BitmapPainter = void (*)(class CDC& dc, int width, int height);
void RegisterBitmapResource(UINT id, int width, int height, BitmapPainter paint);

// Font files: AddFontResource makes the fonts of a font file available to
// the program by their face names and answers how many it added (0 when
// the file is missing or holds no font the system reads). Each call
// counts one more user of the file; RemoveFontResource takes one away and
// withdraws the fonts with the last. GetFontResourceUsers answers the
// count (0 for a file not registered).
int AddFontResource(const char* path);
BOOL RemoveFontResource(const char* path);
int GetFontResourceUsers(const char* path);

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
};

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory DC: draws into the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* other);
    // Draws on a widget during its paint event (the layer's paint DCs).
    BOOL BeginPaint(QWidget* widget);
    void EndPaint();
    bool IsDrawing() const;

    CGdiObject* SelectObject(CGdiObject* object);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CFont* GetCurrentFont() const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);

    BOOL TextOut(int x, int y, const char* text);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.c_str()); }
    int DrawText(const char* text, CRect& rect, UINT format);
    // Text whose tabs move on to the next of the stops (pixels from
    // origin, ascending); past the last stop a tab moves on by one blank.
    // Without stops the tabs stand every eight average characters, with
    // one every stops[0] pixels. Answers the extent drawn.
    CSize TabbedTextOut(int x, int y, const char* text, int count, const int* stops, int origin);
    CSize GetTextExtent(const char* text) const;
    // The extent of a UTF-16 text.
    CSize GetTextExtentW(const CStringW& text) const;
    // The metrics of the selected font.
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillRect(const CRect& rect, CBrush* brush);
    // A one-pixel frame inside the rectangle.
    void FrameRect(const CRect& rect, CBrush* brush);
    void DrawFocusRect(const CRect& rect);
    // Text at (x, y) (the DC's alignment applies); ETO_OPAQUE fills the
    // rectangle with the background colour first, ETO_CLIPPED keeps the
    // drawing inside it.
    BOOL ExtTextOut(int x, int y, UINT options, const CRect& rect, const char* text);
    // The same for a UTF-16 text.
    BOOL ExtTextOutW(int x, int y, UINT options, const CRect& rect, const CStringW& text);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Ellipse(int left, int top, int right, int bottom);
    // A closed polygon outlined with the pen and filled with the brush.
    BOOL Polygon(const CPoint* points, int count);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD rop = SRCCOPY);
    // Like BitBlt, stretching the source rectangle over the destination. A
    // monochrome source draws its black in the text colour and its white
    // in the background colour.
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, int srcWidth, int srcHeight,
                    DWORD rop = SRCCOPY);
    // A frame of one pixel: top and left edges in one colour, right and
    // bottom in the other.
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    // Draws part of a bitmap; with useTransparent its pixels of that colour
    // are left out.
    BOOL DrawImage(int x, int y, const CBitmap& bitmap, int srcX, int srcY, int width, int height,
                   COLORREF transparent = 0, bool useTransparent = false);
    int GetDeviceCaps(int index) const;

    // ----- mapping of logical units to device pixels
    // Answers the previous mode.
    int SetMapMode(int mode);
    int GetMapMode() const;
    // The extents count only in MM_ANISOTROPIC; a zero extent is refused
    // (the previous one is kept). Each answers the previous value.
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;
    // The logical point that lands on the viewport origin.
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const;
    // Narrows the clip area to a logical rectangle (taken in device pixels
    // with the current mapping); answers 0 when nothing is left to draw.
    int IntersectClipRect(int left, int top, int right, int bottom);
    // Takes a logical rectangle out of the clip area; answers 0 when
    // nothing is left to draw.
    int ExcludeClipRect(int left, int top, int right, int bottom);
    // The smallest logical rectangle around what may be drawn: the clip
    // area and, on a paint DC, the area the paint asks for (right and
    // bottom exclusive). Answers NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int GetClipBox(CRect* rect) const;
    // The mix of later drawing (R2_*); answers the previous one.
    int SetROP2(int mode);
    // Keeps the mapping, clip area, mix and selected objects; RestoreDC(-1)
    // takes back the last one kept. SaveDC answers its level (from 1).
    int SaveDC();
    BOOL RestoreDC(int level);
    // Logical points and sizes to device pixels with the current mapping.
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CSize* size) const;

    // Paints the rectangle with the raster operation (WHITENESS, BLACKNESS)
    // or inverts what it covers (DSTINVERT).
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // Stretches the source rectangle of a bitmap (x and y from its top-left
    // corner) over the destination rectangle, with the bitmap's own
    // colours; answers the rows drawn, 0 when nothing was.
    int StretchDIBits(int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                      const Dib& dib, DWORD rop = SRCCOPY);

    // ----- printing
    // A DC on a printer by name (empty: the default printer); false when
    // the system has no such printer.
    BOOL CreatePrinterDC(const char* printerName);
    // A DC that prints into a PDF file (A4, 300 dots per inch). The file is
    // written beside the target and takes its name when the document ends;
    // a character device of the name takes the output itself. False when
    // the output cannot be made there (a missing or read-only folder, a
    // folder, pipe or disk device of the name); error, when given, says
    // why.
    BOOL CreatePdfDC(const char* path, CFileException* error = nullptr);
    // Why the PDF output could not be written when the document ended (a
    // full disk, a device that takes nothing more): false when nothing
    // failed.
    bool GetOutputError(CFileException& error) const;
    // Whether the DC prints (a printer, a PDF file or the preview).
    BOOL IsPrinting() const;
    // The page calls of a job: each answers a positive value, or SP_ERROR.
    int StartDoc(const char* docName);
    int StartPage();
    // Ends the page and asks the abort procedure; SP_APPABORT when it says
    // to stop.
    int EndPage();
    int EndDoc();
    // Ends the job without keeping its output.
    int AbortDoc();
    int SetAbortProc(ABORTPROC proc);

    DCImpl* Impl() const { return m_impl.get(); }

protected:
    std::unique_ptr<DCImpl> m_impl;
};

// The DC of a window's paint handler: draws on the window while it is
// painted; outside a paint pass it draws on a scratch image (measuring
// text works either way).
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
};

// A DC for measuring text in a window's font; its drawing goes nowhere.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};

// A DC of the whole primary screen, for its measures: HORZRES and VERTRES
// are the screen's pixels, HORZSIZE and VERTSIZE its size in millimetres.
// Its drawing goes nowhere.
class CScreenDC : public CDC {
public:
    CScreenDC();
};

// The system colours the program asks for.
enum : int {
    COLOR_ACTIVECAPTION = 2,
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};
COLORREF GetSysColor(int index);
// System measures: the width and height of a 3-D edge (SM_CXEDGE,
// SM_CYEDGE); 0 for others.
// SM_CXSCREEN and SM_CYSCREEN: the size of the primary screen in pixels.
// SM_CYCURSOR: the height of the mouse cursor (32).
// SM_CXBORDER, SM_CYBORDER: a thin window border; SM_CXVSCROLL: the width
// of a vertical scroll bar, SM_CYHSCROLL the height of a horizontal one.
enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CXBORDER = 5,
    SM_CYCURSOR = 14,
    SM_CYBORDER = 6,
    SM_CXEDGE = 45,
    SM_CYEDGE = 46
};
int GetSystemMetrics(int index);

// A row of equally wide images cut from one bitmap resource, or made of
// icons added one after the other.
enum : UINT { ILD_NORMAL = 0, ILD_TRANSPARENT = 1 };
enum : UINT { ILC_MASK = 0x1, ILC_COLOR24 = 0x18 };
struct HICON__;
using HICON = HICON__*;
class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    // Images cx pixels wide; pixels of the mask colour are transparent
    // when drawn with ILD_TRANSPARENT.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    // An empty list of cx x cy images; with ILC_MASK what an added icon
    // leaves clear stays transparent.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Appends the icon's picture; its index, or -1.
    int Add(HICON icon);
    int GetImageCount() const;
    BOOL Draw(CDC* dc, int image, CPoint point, UINT style);

private:
    CBitmap m_bitmap;
    int m_cx = 0;
    int m_cy = 0;
    COLORREF m_mask = 0;
};

// Cursors: drawn by the program and registered by resource id (pixels of
// RGB(255, 0, 255) are transparent), or the system's standard ones.
enum : int {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_CROSS = 32515,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NOT_ALLOWED = 32648 // the system "no" cursor
};
void RegisterCursorResource(UINT id, int width, int height, int hotX, int hotY, BitmapPainter paint);
// Null (and the last error ERROR_RESOURCE_NAME_NOT_FOUND) when the
// program has no such cursor.
HCURSOR LoadCursorResource(UINT id);
HCURSOR LoadStandardCursor(int which);
BOOL DestroyCursor(HCURSOR cursor);
// The standard cursor a handle is (IDC_*), 0 for a drawn one.
int StandardCursorOf(HCURSOR cursor);

// The last error of a layer call on this thread.
enum : DWORD { ERROR_RESOURCE_NAME_NOT_FOUND = 1814 };
DWORD GetLastError();
void SetLastError(DWORD code);
