/*
 * Draws GDI-style device contexts, fonts, bitmaps, cursors and print jobs through Qt. A CDC holds
 * its state in DCImpl, and selecting an object or changing the mapping or clip ends in
 * DCImpl::apply or begin, which copies that state to a QPainter; text colours, background mode and
 * alignment are read when text is drawn. Drawing calls get their painter from DCImpl::p, which
 * falls back to a one-pixel scratch image when no device is open. Bitmaps are QImages, so reading
 * one first ends the painter at work on it and afterwards begins a new one. Printing runs
 * StartDoc, StartPage, EndPage and EndDoc over a paged device, and a PDF replaces its target file
 * only when EndDoc succeeds. Registries for bitmaps, cursors and font files live in function-local
 * statics.
 */
#include "platform/ui/Gdi.h"

#include "platform/base/CodePage.h"
#include "platform/base/Dib.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Imaging.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/RasterFontFile.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPixmap>
#include <QPolygon>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTransform>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// COLORREF keeps red in its lowest byte while QRgb keeps blue there, so colours cross between the
// two by component and never by a cast: red is 0x000000FF as a COLORREF and 0xFFFF0000 as a QRgb.
QColor toQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The alpha of the QRgb is dropped, as a COLORREF has no place for it.
COLORREF fromQ(QRgb c) { return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c))); }

} // namespace

// The escapement has no counterpart in a QFont and is not carried over; gdiTextOutQ reads it from
// the selected font's LOGFONT and turns the painter instead.
QFont QFontFromLogFont(const LOGFONT& lf)
{
    // An empty face name would leave the choice to Qt, so a fixed family stands in for it.
    QFont f(QString::fromLatin1(lf.lfFaceName[0] ? lf.lfFaceName : "Liberation Sans"));
    // A negative height is the character height, a positive one the cell
    // height; both are pixels here.
    int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // A height of 0 means "no wish" and leaves Qt's default size.
    if (h > 0)
        f.setPixelSize(h);
    // Weights fall into two classes: 700 (FW_BOLD) and above is bold, and a 600 already counts as
    // normal.
    f.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The way back from a QFont. A font sized in points is turned into pixels at 96 to the inch,
// rounded to the nearest: 10 points give 13.33 and so 13, stored as -13 because a negative height
// is the character height.
LOGFONT LogFontFromQFont(const QFont& f)
{
    LOGFONT lf;
    int px = f.pixelSize() > 0 ? f.pixelSize() : int(f.pointSizeF() * 96.0 / 72.0 + 0.5);
    lf.lfHeight = -px;
    lf.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic() ? 1 : 0;
    lf.lfUnderline = f.underline() ? 1 : 0;
    lf.lfStrikeOut = f.strikeOut() ? 1 : 0;
    // Characters outside Latin-1 are lost here, and the copy takes at most LF_FACESIZE - 1 bytes
    // to leave room for the terminating zero.
    QByteArray face = f.family().toLatin1();
    std::strncpy(lf.lfFaceName, face.constData(), LF_FACESIZE - 1);
    return lf;
}

namespace {

// A bitmap "resource" is a size and a function that paints it; no pixels exist until
// CBitmap::LoadBitmap runs that function.
struct BitmapResource {
    int width;
    int height;
    BitmapPainter paint;
};

// The map is built on the first call, so a registration made while other static objects are still
// being set up finds it ready.
std::map<UINT, BitmapResource>& bitmapResources()
{
    static std::map<UINT, BitmapResource> m;
    return m;
}

} // namespace

// Where a PDF writer's bytes go: a file descriptor that keeps the first
// error of a write, which the writer itself goes on without asking.
class PdfOutput : public QIODevice {
public:
    // Into a disk file's replacement (CFile: the target stays as it was
    // until the output ends whole), or straight into a device's
    // descriptor.
    explicit PdfOutput(std::unique_ptr<CFile> file) : file_(std::move(file)) { open(); }
    // Takes over the descriptor: finish closes it.
    explicit PdfOutput(int fd) : fd_(fd) { open(); }
    // An output dropped without finish(true) counts as broken off, so a disk target keeps its old
    // content. After an earlier finish this call finds neither file nor descriptor and does
    // nothing.
    ~PdfOutput() override { finish(false); }
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Ends the output: a whole one (keep) replaces the file's target, any
    // other leaves it as it was. The first OS error of the output, 0 when
    // it all went out.
    int finish(bool keep)
    {
        // Close runs only for a whole document without an earlier write error. An exception from
        // it is noted as the output's error, with EIO when it carries no OS number, so the result
        // cannot be mistaken for success.
        if (file_) {
            try {
                if (keep && !error_)
                    file_->Close();
            } catch (const CFileException& e) {
                error_ = e.m_lOsError > 0 ? int(e.m_lOsError) : EIO;
            }
            file_->Abort();
            file_.reset();
        }
        // The close of a device can itself report a failed write. It becomes the result only if no
        // earlier error is kept; an interrupted close (EINTR) is not counted as a failure.
        if (fd_ >= 0) {
            if (::close(fd_) != 0 && !error_ && errno != EINTR)
                error_ = errno;
            // Clearing the descriptor, like resetting file_ above, lets finish run a second time
            // without closing anything twice; it then just returns the same error_.
            fd_ = -1;
        }
        return error_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The first error stays in error_ and makes later calls fail at once without writing. A call
    // reports either the full size or -1, never a partial count.
    qint64 writeData(const char* data, qint64 size) override
    {
        if (file_) {
            try {
                for (qint64 done = 0; done < size && !error_;) {
                    // CFile takes its count as an unsigned, so a large block goes out in pieces of
                    // at most 1 GiB: 3,000,000,000 bytes become two pieces of 1,073,741,824 and
                    // one of 852,516,352.
                    const unsigned piece = unsigned(std::min<qint64>(size - done, qint64(1) << 30));
                    file_->Write(data + done, piece);
                    done += piece;
                }
            } catch (const CFileException& e) {
                error_ = e.m_lOsError > 0 ? int(e.m_lOsError) : EIO;
            }
            return error_ ? -1 : size;
        }
        // A device may take fewer bytes than offered, so the loop goes on from where the last
        // write stopped. EINTR just tries again; any other failure is kept and ends the loop.
        for (qint64 done = 0; done < size && !error_;) {
            const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, data + done, size_t(size - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                error_ = fd_ < 0 ? EBADF : errno;
        }
        return error_ ? -1 : size;
    }

private:
    // Unbuffered, so that the bytes reach writeData during the write call itself and an error is
    // known by the time finish asks for it.
    void open() { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    std::unique_ptr<CFile> file_;
    int fd_ = -1;
    int error_ = 0;
};

// The state behind a CDC. The selected objects are borrowed pointers: the caller owns them and
// must keep them alive while they are selected or kept by SaveDC.
struct DCImpl {
    // Where drawing goes when the DC has no device: one pixel that takes any call, and a device
    // that fonts can be measured on.
    QImage scratch{1, 1, QImage::Format_RGB32};
    QPaintDevice* device = nullptr;
    // Declared before ownedPaged, so by member order it would be destroyed after the device it
    // paints on; ~CDC therefore resets it explicitly first.
    std::unique_ptr<QPainter> painter;
    CBitmap* bitmap = nullptr;
    CFont* font = nullptr;
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    COLORREF text = 0;
    COLORREF back = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    QPoint pos;
    bool memory = false;
    // The font of the window the DC belongs to (none selected).
    std::optional<QFont> windowFont;
    // Printing: the output of a PDF DC (it outlives the writer that writes
    // into it), the paged device (owned for a printer or PDF DC, lent by
    // the preview), the PDF file as the program names it, the pages begun.
    std::unique_ptr<PdfOutput> pdfOutput;
    // Declared after pdfOutput so that it is destroyed before it: the writer must not outlive the
    // output it writes into.
    std::unique_ptr<QPagedPaintDevice> ownedPaged;
    QPagedPaintDevice* paged = nullptr;
    CString target;
    // Why the output failed at the end: cause and OS error.
    int outputCause = 0;
    int outputError = 0;
    // Counted because Qt opens a document with its first page already there; StartPage asks for a
    // new page only from the second one on.
    int pagesStarted = 0;
    ABORTPROC abortProc = nullptr;
    // The mapping of logical units to pixels.
    int mapMode = MM_TEXT;
    // Neither component of an extent becomes 0: they start at 1 and the setters refuse 0.
    // mapping() divides by the window extent and GetClipBox inverts the result.
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
    CPoint viewportOrg;
    CPoint windowOrg;
    // The clip area in device pixels (none: the whole device), the areas
    // taken out of it, and the mix.
    std::optional<QRect> clip;
    // Kept in device pixels like clip, so a later change of the mapping moves neither of them.
    QRegion excluded;
    int rop2 = R2_COPYPEN;
    // A paint DC: the area its paint event asks for, in device pixels.
    std::optional<QRect> paintArea;
    // What SaveDC kept.
    struct Kept {
        int mapMode;
        CSize windowExt, viewportExt;
        CPoint viewportOrg, windowOrg;
        std::optional<QRect> clip;
        QRegion excluded;
        int rop2;
        CFont* font;
        CPen* pen;
        CBrush* brush;
        COLORREF text, back;
        int bkMode;
        UINT align;
    };
    // A stack with the newest state last. The level SaveDC returns is the position plus one.
    std::vector<Kept> kept;
    // The DC measures the screen (CScreenDC).
    bool screen = false;

    // The clip area less what was taken out of it, in device pixels.
    QRegion clipRegion() const
    {
        QRegion area =
            clip ? QRegion(*clip) : QRegion(QRect(0, 0, device ? device->width() : 0, device ? device->height() : 0));
        return area.subtracted(excluded);
    }

    // Qt applies the steps last to first: a point loses the window origin, is scaled, then gains
    // the viewport origin. With window origin 20, window extent 100, viewport extent 50 and
    // viewport origin 10, logical 40 becomes (40 - 20) * 0.5 + 10 = 20. Under MM_TEXT the extents
    // are kept but not used.
    QTransform mapping() const
    {
        QTransform t;
        t.translate(viewportOrg.x, viewportOrg.y);
        if (mapMode == MM_ANISOTROPIC)
            t.scale(double(viewportExt.cx) / windowExt.cx, double(viewportExt.cy) / windowExt.cy);
        t.translate(-windowOrg.x, -windowOrg.y);
        return t;
    }

    // The old painter goes first because a Qt device takes only one active painter at a time. A
    // new painter starts with Qt's defaults, so the DC's state has to be applied to it again.
    void begin(QPaintDevice* d)
    {
        painter.reset();
        device = d;
        painter = std::make_unique<QPainter>(d);
        // A device that would not open takes no settings (each would warn).
        if (painter->isActive())
            apply();
    }
    // The scratch image is used only when there is no painter object at all; a painter that exists
    // but failed to open is returned as it is.
    QPainter& p()
    {
        if (!painter)
            begin(&scratch);
        return *painter;
    }
    // The order of choice is the selected font, the font of the DC's window, then the application
    // font at 13 pixels. A selected font that was deleted counts as not selected.
    QFont qfont() const
    {
        if (font && font->m_valid)
            return QFontFromLogFont(font->m_logFont);
        if (windowFont)
            return *windowFont;
        QFont f = QApplication::font();
        f.setPixelSize(13);
        return f;
    }
    // Copies the whole state on each call instead of tracking what changed. Without a painter it
    // does nothing, as begin will apply the state when one is made.
    void apply()
    {
        if (!painter)
            return;
        // Qt reads clip rectangles through the current transform while the DC keeps them in device
        // pixels. The transform must therefore be identity while the clip is set, and the mapping
        // goes in only afterwards.
        painter->resetTransform();
        if (!excluded.isEmpty())
            painter->setClipRegion(clipRegion());
        else if (clip)
            painter->setClipRect(*clip);
        else
            painter->setClipping(false);
        // R2_NOTXORPEN gives back the old pixels when the same shape is drawn twice, which
        // rubber-band lines rely on. The other mix modes draw as a plain overwrite.
        painter->setCompositionMode(rop2 == R2_NOTXORPEN ? QPainter::RasterOp_NotSourceXorDestination
                                                         : QPainter::CompositionMode_SourceOver);
        painter->setWorldTransform(mapping());
        painter->setFont(qfont());
        // The pen's width is in logical units, so it grows and shrinks with the mapping. With no
        // valid pen the outline is black, and with no valid brush the filling is white, the usual
        // defaults of a fresh DC.
        if (pen && pen->m_valid && pen->m_style != PS_NULL) {
            QPen qp(toQ(pen->m_color));
            qp.setWidth(pen->m_width);
            qp.setStyle(pen->m_style == PS_DASH ? Qt::DashLine : pen->m_style == PS_DOT ? Qt::DotLine : Qt::SolidLine);
            painter->setPen(qp);
        } else if (pen && pen->m_style == PS_NULL) {
            painter->setPen(Qt::NoPen);
        } else {
            painter->setPen(QColor(0, 0, 0));
        }
        if (brush && brush->m_valid)
            painter->setBrush(toQ(brush->m_color));
        else
            painter->setBrush(Qt::white);
    }
};

// ---- objects ----

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    m_style = style;
    m_width = width < 1 ? 1 : width;
    m_color = color;
    m_valid = true;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_color = color;
    m_valid = true;
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return FALSE;
    m_logFont = *font;
    m_valid = true;
    return TRUE;
}

// The size comes in tenths of a point. Adding 360, half of the divisor 720, rounds to the nearest
// pixel: 80 (8 points) gives (7680 + 360) / 720 = 11, stored as -11 for the character height.
BOOL CFont::CreatePointFont(int pointSize10, const char* face)
{
    LOGFONT lf;
    // At 96 pixels per inch.
    lf.lfHeight = -((pointSize10 * 96 + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, face ? face : "", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::GetLogFont(LOGFONT* font) const
{
    if (!m_valid || !font)
        return FALSE;
    *font = m_logFont;
    return TRUE;
}

// Asks which family the system really uses for this font, which differs from the requested name
// when that face is not installed. The result is empty for a font not created or when the widget
// layer cannot start.
CString CFont::GetMatchedFaceName() const
{
    if (!m_valid || !InitWidgetLayer())
        return CString();
    return CString(QFontInfo(QFontFromLogFont(m_logFont)).family().toUtf8().constData());
}

namespace {

// One entry per registered path. users counts the AddFontResource calls not yet undone, and the Qt
// registration under id lasts as long as that count is above 0.
struct FontResource {
    int id = -1;
    int fonts = 0;
    int users = 0;
};

std::map<std::string, FontResource>& fontResources()
{
    static std::map<std::string, FontResource> resources;
    return resources;
}

// FreeType maps codes to a raster font file's glyphs (a bare ".fnt") only
// when the file names the Macintosh character set, and then by their place
// in the file; with any other set no character found its glyph and every
// text in the face was drawn by a substitute outline font (narrower,
// smoothed). Such a file is registered in the text bitmap layout instead,
// each glyph at the Unicode point its byte stands for in the ANSI page: a
// control's bytes reach Qt through that page, and a raster font draws a
// byte's own glyph. The file itself stays as it is.
int registerFontFile(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // An empty result means the bytes are not a file to convert, and they are then registered
    // unchanged.
    const QByteArray bdf = RasterFontFileAsBdf(bytes, GetAnsiCodePage());
    return QFontDatabase::addApplicationFontFromData(bdf.isEmpty() ? bytes : bdf);
}

} // namespace

// Repeated calls for a path register the file once and only raise its user count. The path is
// compared as text, so two spellings of one file make two entries. The result is the number of
// families in the file, 0 on failure.
int AddFontResource(const char* path)
{
    if (!path || !*path || !InitWidgetLayer())
        return 0;
    FontResource& r = fontResources()[path];
    if (r.users == 0) {
        r.id = registerFontFile(path);
        if (r.id < 0) {
            // The lookup above has already created the entry. Left in place with no users, it
            // would let RemoveFontResource count down to -1 and report success.
            fontResources().erase(path);
            return 0;
        }
        r.fonts = int(QFontDatabase::applicationFontFamilies(r.id).size());
    }
    ++r.users;
    return r.fonts;
}

// Undoes one AddFontResource. The font leaves Qt only with its last user, and an unknown or null
// path returns FALSE.
BOOL RemoveFontResource(const char* path)
{
    auto it = path ? fontResources().find(path) : fontResources().end();
    if (it == fontResources().end())
        return FALSE;
    if (--it->second.users == 0) {
        QFontDatabase::removeApplicationFont(it->second.id);
        fontResources().erase(it);
    }
    return TRUE;
}

int GetFontResourceUsers(const char* path)
{
    auto it = path ? fontResources().find(path) : fontResources().end();
    return it == fontResources().end() ? 0 : it->second.users;
}

// Only the mark is cleared, so a DC that still holds the font falls back to its default at its
// next apply. The result tells whether there was a font to delete.
BOOL CFont::DeleteObject()
{
    BOOL was = m_valid;
    m_valid = false;
    return was;
}

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

// A second registration under the same id replaces the first; bitmaps loaded before keep their
// pixels.
void RegisterBitmapResource(UINT id, int width, int height, BitmapPainter paint)
{
    bitmapResources()[id] = {width, height, paint};
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    auto it = bitmapResources().find(resourceId);
    if (it == bitmapResources().end())
        return FALSE;
    InitWidgetLayer();
    // The image must exist before the bitmap is selected, because SelectObject opens a painter
    // only on a bitmap that has one. The local DC ends that painter when the function returns, so
    // the picture is complete for the caller.
    m_impl = std::make_unique<BitmapImpl>();
    m_impl->image = QImage(it->second.width, it->second.height, QImage::Format_RGB32);
    m_impl->image.fill(Qt::white);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(this);
    it->second.paint(dc, it->second.width, it->second.height);
    return TRUE;
}

// The DC argument plays no part: bitmaps are kept at 32 bits per pixel whatever the device. A new
// one starts black, and a size of 0 or less leaves the existing image alone.
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    m_impl = std::make_unique<BitmapImpl>();
    m_impl->image = QImage(width, height, QImage::Format_RGB32);
    m_impl->image.fill(Qt::black);
    return TRUE;
}

// Takes one plane of one bit per pixel. The bits are spread to black and white in a 32-bit image,
// and the monochrome mark tells StretchBlt to recolour them. With null bits the image stays black.
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 1)
        return FALSE;
    m_impl = std::make_unique<BitmapImpl>();
    m_impl->monochrome = true;
    m_impl->image = QImage(width, height, QImage::Format_RGB32);
    m_impl->image.fill(Qt::black);
    const auto* rows = static_cast<const uint8_t*>(bits);
    // Source rows are padded to 16-bit words: a width of 16 takes 2 bytes and a width of 17 takes
    // 4. The leftmost pixel is the highest bit, so x = 10 is bit 0x20 of the row's byte 1.
    const int stride = (width + 15) / 16 * 2;
    for (int y = 0; rows && y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y * stride + x / 8] & (0x80 >> (x % 8)))
                m_impl->image.setPixel(x, y, qRgb(255, 255, 255));
    return TRUE;
}

// Describes the image in memory, so a bitmap made from one-bit data also reports 32 bits per
// pixel.
BOOL CBitmap::GetBitmap(BITMAP* info) const
{
    if (!m_impl || !info)
        return FALSE;
    info->bmWidth = m_impl->image.width();
    info->bmHeight = m_impl->image.height();
    info->bmWidthBytes = LONG(m_impl->image.bytesPerLine());
    info->bmBitsPixel = 32;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    BOOL was = m_impl != nullptr;
    m_impl.reset();
    return was;
}

bool CBitmap::IsValid() const { return m_impl != nullptr; }

// A point outside the bitmap and a missing image both return 0, which cannot be told apart from a
// black pixel.
COLORREF CBitmap::GetPixel(int x, int y) const
{
    if (!m_impl || !m_impl->image.valid(x, y))
        return 0;
    return fromQ(m_impl->image.pixel(x, y));
}

BOOL CBitmap::Save(const char* path) const { return m_impl && m_impl->image.save(ToQString(path)); }

BOOL CBitmap::CreateFromDib(const Dib& dib)
{
    QImage image = QImageFromDib(dib);
    if (image.isNull())
        return FALSE;
    m_impl = std::make_unique<BitmapImpl>();
    m_impl->image = std::move(image);
    return TRUE;
}

// The picture is put together in a local image and moved in at the end, so a failed capture leaves
// the bitmap as it was.
BOOL CBitmap::CaptureScreen(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0 || !InitWidgetLayer())
        return FALSE;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return FALSE;
    QImage image = screen->grabWindow(0, x, y, width, height).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    // The toolkit hands back less than asked at the screen's edges.
    if (image.width() != width || image.height() != height) {
        QImage whole(width, height, QImage::Format_RGB32);
        whole.fill(Qt::black);
        QPainter(&whole).drawImage(0, 0, image);
        image = std::move(whole);
    }
    m_impl = std::make_unique<BitmapImpl>();
    m_impl->image = std::move(image);
    return TRUE;
}

// Converts to an uncompressed DIB of 1, 4, 8 or 24 bits. The indexed depths need a colour table of
// at most 2, 16 or 256 entries, while 24 bits ignores it. A request that does not fit gives a null
// Dib.
Dib GetDIBits(const CBitmap& bitmap, int bitCount, const RGBQUAD* colors, int count)
{
    if (!bitmap.Impl() || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24))
        return Dib();
    if (bitCount < 24 && (!colors || count <= 0 || count > (1 << bitCount)))
        return Dib();
    const QImage image = bitmap.Impl()->image.convertToFormat(QImage::Format_RGB32);
    Dib dib = Dib::Create(image.width(), image.height(), bitCount);
    if (dib.IsNull())
        return dib;
    if (bitCount == 24) {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // DIB rows are stored bottom up, so image row 0 goes to the last stored row. The
            // offset is worked out in 64 bits because rows times stride can pass the int range.
            uint8_t* row = dib.GetBits() + uint64_t(image.height() - 1 - y) * dib.GetStride();
            for (int x = 0; x < image.width(); ++x) {
                // 24-bit pixels are stored in the order blue, green, red.
                row[3 * x] = uint8_t(qBlue(line[x]));
                row[3 * x + 1] = uint8_t(qGreen(line[x]));
                row[3 * x + 2] = uint8_t(qRed(line[x]));
            }
        }
        return dib;
    }
    for (int i = 0; i < count; ++i)
        dib.SetColor(uint32_t(i), RGBQUAD{colors[i].rgbBlue, colors[i].rgbGreen, colors[i].rgbRed, 0});
    // The nearest table colour, looked up once per colour met.
    std::map<QRgb, int> nearest;
    // Finds the table entry with the smallest squared distance in red, green and blue. On a tie
    // the lower index wins, because only a strictly smaller distance replaces the best one.
    auto indexOf = [&](QRgb rgb) {
        auto [it, added] = nearest.emplace(rgb, 0);
        if (added) {
            long best = -1;
            for (int i = 0; i < count; ++i) {
                const long r = long(qRed(rgb)) - colors[i].rgbRed, g = long(qGreen(rgb)) - colors[i].rgbGreen,
                           b = long(qBlue(rgb)) - colors[i].rgbBlue;
                const long d = r * r + g * g + b * b;
                if (best < 0 || d < best) {
                    best = d;
                    it->second = i;
                }
            }
        }
        return it->second;
    };
    const int perByte = 8 / bitCount;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* row = dib.GetBits() + uint64_t(image.height() - 1 - y) * dib.GetStride();
        for (int x = 0; x < image.width(); ++x) {
            // The first pixel of a byte sits in its highest bits: with 4 bits per pixel x = 0
            // shifts by 4 and x = 1 by 0, with 1 bit x = 0 shifts by 7. Indices are OR-ed in, so
            // the row's bytes have to start at zero.
            const int shift = (perByte - 1 - x % perByte) * bitCount;
            // The top byte of an RGB32 pixel carries no meaning, so it is set to one value to make
            // equal colours share one entry in nearest.
            row[x / perByte] = uint8_t(row[x / perByte] | (indexOf(line[x] | 0xFF000000u) << shift));
        }
    }
    return dib;
}

// ---- CDC ----

CDC::CDC() : m_impl(std::make_unique<DCImpl>()) {}

// The painter ends before the device under it goes away. AbortDoc then finds a PDF that EndDoc
// never finished.
CDC::~CDC()
{
    if (m_impl) {
        m_impl->painter.reset();
        // A PDF document that never ended leaves no file behind.
        if (m_impl->pdfOutput)
            AbortDoc();
    }
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_impl->memory = true;
    return TRUE;
}

// The result tells whether Qt accepted the widget. Qt lets a widget be painted only during its
// paint event, which is where CPaintDC calls this.
BOOL CDC::BeginPaint(QWidget* widget)
{
    if (!widget)
        return FALSE;
    m_impl->begin(widget);
    return m_impl->painter->isActive();
}

void CDC::EndPaint() { m_impl->painter.reset(); }

bool CDC::IsDrawing() const { return m_impl->painter && m_impl->painter->isActive(); }

// Picks the typed overload by the object's real class. A null pointer matches none of them, so it
// changes nothing here and returns null, unlike in the typed overloads.
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (auto* b = dynamic_cast<CBitmap*>(object))
        return SelectObject(b);
    if (auto* f = dynamic_cast<CFont*>(object))
        return SelectObject(f);
    if (auto* p = dynamic_cast<CPen*>(object))
        return SelectObject(p);
    if (auto* br = dynamic_cast<CBrush*>(object))
        return SelectObject(br);
    return nullptr;
}

// A typed selection also takes a null object, the "nothing selected" that
// an earlier selection handed back: putting it back restores the default
// instead of leaving the DC pointing at an object about to go away.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = std::exchange(m_impl->pen, pen);
    m_impl->apply();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = std::exchange(m_impl->brush, brush);
    m_impl->apply();
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = std::exchange(m_impl->font, font);
    m_impl->apply();
    return old;
}

// Selecting a bitmap opens a painter on its image. With null or an empty bitmap the painter ends,
// which releases the old image, and later drawing goes to the scratch image.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = std::exchange(m_impl->bitmap, bitmap);
    if (bitmap && bitmap->Impl())
        m_impl->begin(&bitmap->Impl()->image);
    else
        m_impl->painter.reset();
    return old;
}

CFont* CDC::GetCurrentFont() const { return m_impl->font; }

// No apply is needed here or in the setters for background colour, background mode and alignment:
// the text functions read these fields at the moment they draw.
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_impl->text, color); }

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_impl->back, color); }

COLORREF CDC::GetTextColor() const { return m_impl->text; }

COLORREF CDC::GetBkColor() const { return m_impl->back; }

int CDC::SetBkMode(int mode) { return std::exchange(m_impl->bkMode, mode); }

UINT CDC::SetTextAlign(UINT align) { return std::exchange(m_impl->align, align); }

namespace {

// Text at (x, y) in the DC's alignment, colours and background mode.
void gdiTextOutQ(DCImpl& dc, int x, int y, const QString& t)
{
    QPainter& p = dc.p();
    // Metrics come from the painter's font, which apply has set to the selected one. The text's
    // width is needed for alignment and for the background box.
    QFontMetrics fm(p.font());
    int w = fm.horizontalAdvance(t);
    p.save();
    // A font with an escapement turns the text about its reference point
    // (tenths of a degree, counterclockwise).
    if (dc.font && dc.font->m_valid && dc.font->m_logFont.lfEscapement % 3600 != 0) {
        p.translate(x, y);
        // Qt turns clockwise for positive angles, hence the minus sign: an escapement of 900
        // becomes -90 degrees and the text runs upwards. The reference point is now the origin, so
        // x and y start again at 0.
        p.rotate(-dc.font->m_logFont.lfEscapement / 10.0);
        x = y = 0;
    }
    UINT a = dc.align;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider
    // value is compared in full before the single bit is tested. Centred text 41 wide at x = 100
    // starts at 100 - 20 = 80.
    int left = (a & TA_CENTER) == TA_CENTER ? x - w / 2 : (a & TA_RIGHT) ? x - w : x;
    int top = (a & TA_BASELINE) == TA_BASELINE ? y - fm.ascent() : (a & TA_BOTTOM) ? y - fm.height() : y;
    if (dc.bkMode == OPAQUE)
        p.fillRect(QRect(left, top, w, fm.height()), toQ(dc.back));
    p.setPen(toQ(dc.text));
    // Qt places text by its baseline, so the ascent is added to the top edge.
    p.drawText(QPoint(left, top + fm.ascent()), t);
    p.restore();
}

// Text with ExtTextOut's options: an opaque background fills the whole
// rectangle, clipping keeps the text inside it.
void gdiExtTextOutQ(DCImpl& dc, int x, int y, UINT options, const CRect& rect, const QString& t)
{
    QPainter& p = dc.p();
    p.save();
    QRect r(rect.left, rect.top, rect.Width(), rect.Height());
    // An existing clip is narrowed rather than replaced, or the text could show in areas the DC
    // has shut out. The painter's restore brings the old clip back.
    if (options & ETO_CLIPPED)
        p.setClipRect(r, dc.clip || !dc.excluded.isEmpty() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (options & ETO_OPAQUE)
        p.fillRect(r, toQ(dc.back));
    // The background is settled by the rectangle above, so gdiTextOutQ must not paint a box of its
    // own behind the text. The DC's mode is put back right after the call.
    int mode = std::exchange(dc.bkMode, TRANSPARENT);
    gdiTextOutQ(dc, x, y, t);
    dc.bkMode = mode;
    p.restore();
}

} // namespace

BOOL CDC::TextOut(int x, int y, const char* text)
{
    gdiTextOutQ(*m_impl, x, y, ToQString(text));
    return TRUE;
}

// Draws the pieces between tabs one by one and returns the width covered and the line height. Tab
// stops count from origin and not from x, so pieces of a line drawn in separate calls can share
// one set of stops.
CSize CDC::TabbedTextOut(int x, int y, const char* text, int count, const int* stops, int origin)
{
    const CString all = text ? text : "";
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    // Without stops a tab goes to the next multiple of eight average characters, and a single stop
    // repeats at its own distance. With several stops this is 0 and the list below is searched.
    const int every = count <= 0 || !stops ? 8 * std::max<int>(tm.tmAveCharWidth, 1) : count == 1 ? stops[0] : 0;
    int at = x;
    int start = 0;
    // The bound includes the length itself, so a text ending in a tab gets one more round with an
    // empty piece, finds no tab and leaves with the last tab counted in the width.
    while (start <= all.GetLength()) {
        int tab = all.Find('\t', start);
        const CString piece = all.Mid(start, (tab < 0 ? all.GetLength() : tab) - start);
        if (!piece.IsEmpty()) {
            TextOut(at, y, piece);
            at += GetTextExtent(piece.c_str()).cx;
        }
        if (tab < 0)
            break;
        // The next stop right of where the text ends.
        int next = -1;
        if (every > 0) {
            // Text ending exactly on a stop moves on to the next: with origin 0 and stops every
            // 64, both at = 64 and at = 70 go to 128.
            next = origin + ((at - origin) / every + 1) * every;
        } else {
            for (int i = 0; i < count && next < 0; ++i)
                if (origin + stops[i] > at)
                    next = origin + stops[i];
            // Beyond the last listed stop a tab is as wide as one space.
            if (next < 0)
                next = at + GetTextExtent(" ").cx;
        }
        at = next;
        start = tab + 1;
    }
    return CSize(at - x, int(tm.tmHeight));
}

// Translates the DT_ flags to Qt's and returns the height of the laid-out text.
int CDC::DrawText(const char* text, CRect& rect, UINT format)
{
    QPainter& p = m_impl->p();
    QString t = ToQString(text);
    int flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    // Without DT_NOPREFIX an ampersand is not printed but underlines the character after it.
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    QRect r(rect.left, rect.top, rect.Width(), rect.Height());
    QFontMetrics fm(p.font());
    QRect bound = fm.boundingRect(r, flags, t);
    // Measuring only: the left top corner stays, the right and bottom edges move to fit the text,
    // and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + bound.width();
        rect.bottom = rect.top + bound.height();
        return bound.height();
    }
    p.save();
    // Only the box around the text is filled, not the whole rectangle the caller gave.
    if (m_impl->bkMode == OPAQUE)
        p.fillRect(bound, toQ(m_impl->back));
    p.setPen(toQ(m_impl->text));
    p.drawText(r, flags, t);
    p.restore();
    return bound.height();
}

CSize CDC::GetTextExtent(const char* text) const
{
    // Being const, this cannot open the scratch painter; without a painter it measures the font
    // that apply would set.
    QFontMetrics fm(m_impl->painter ? m_impl->painter->font() : m_impl->qfont());
    return CSize(fm.horizontalAdvance(ToQString(text)), fm.height());
}

CSize CDC::GetTextExtentW(const CStringW& text) const
{
    QFontMetrics fm(m_impl->painter ? m_impl->painter->font() : m_impl->qfont());
    return CSize(fm.horizontalAdvance(ToQString(text)), fm.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    QFontMetrics fm(m_impl->painter ? m_impl->painter->font() : m_impl->qfont());
    metrics->tmHeight = fm.height();
    metrics->tmAscent = fm.ascent();
    metrics->tmDescent = fm.descent();
    metrics->tmExternalLeading = std::max(0, fm.leading());
    metrics->tmAveCharWidth = fm.averageCharWidth();
    return TRUE;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    m_impl->p().fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), toQ(color));
    // The fill colour also becomes the DC's background colour, as with MFC's call of this name, so
    // opaque text drawn afterwards stands on the same colour.
    m_impl->back = color;
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    if (brush && brush->m_valid)
        m_impl->p().fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), toQ(brush->m_color));
}

// The frame lies inside the rectangle and is one unit thick. Both colour pairs of Draw3dRect get
// the brush's colour, so no corner stands out.
void CDC::FrameRect(const CRect& rect, CBrush* brush)
{
    if (!brush || !brush->m_valid || rect.IsRectEmpty())
        return;
    Draw3dRect(rect, brush->m_color, brush->m_color);
}

void CDC::DrawFocusRect(const CRect& rect)
{
    QPainter& p = m_impl->p();
    p.save();
    QPen pen(QColor(0, 0, 0));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt's outline reaches one unit past the width and height it is given, so both are reduced by
    // one to keep the dots inside the rectangle.
    p.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    p.restore();
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const CRect& rect, const char* text)
{
    gdiExtTextOutQ(*m_impl, x, y, options, rect, ToQString(text));
    return TRUE;
}

BOOL CDC::ExtTextOutW(int x, int y, UINT options, const CRect& rect, const CStringW& text)
{
    gdiExtTextOutQ(*m_impl, x, y, options, rect, ToQString(text));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    // The right and bottom edges are exclusive, and Qt's outline adds one unit: Rectangle(0, 0,
    // 10, 10) passes a width of 9 and covers 0 to 9.
    m_impl->p().drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    m_impl->p().drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

// Qt closes the figure from the last point to the first and fills it with the current brush. Fewer
// than two points are refused.
BOOL CDC::Polygon(const CPoint* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    m_impl->p().drawPolygon(polygon);
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y)
{
    QPoint old = std::exchange(m_impl->pos, QPoint(x, y));
    return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y)
{
    // Only MoveTo and LineTo change the position, so a chain of LineTo calls continues from the
    // end of the previous line.
    m_impl->p().drawLine(m_impl->pos, QPoint(x, y));
    m_impl->pos = QPoint(x, y);
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    QPainter& p = m_impl->p();
    p.save();
    p.setPen(toQ(color));
    p.drawPoint(x, y);
    p.restore();
    return color;
}

// Reads from the selected bitmap in its own pixels, without the mapping. The painter is ended
// before the read and a new one begun after it, so calling this in a loop is costly. Without a
// bitmap the result is 0.
COLORREF CDC::GetPixel(int x, int y) const
{
    if (m_impl->bitmap && m_impl->bitmap->Impl()) {
        if (m_impl->painter)
            m_impl->painter->end();
        COLORREF c = m_impl->bitmap->GetPixel(x, y);
        m_impl->begin(&m_impl->bitmap->Impl()->image);
        return c;
    }
    return 0;
}

// The target position goes through this DC's mapping and clip, while the source position is in
// plain pixels of the source bitmap. The source must have a bitmap selected, otherwise nothing is
// copied.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD)
{
    if (!source || !source->m_impl->bitmap || !source->m_impl->bitmap->Impl())
        return FALSE;
    DCImpl& s = *source->m_impl;
    // The source's pending drawing first.
    if (s.painter)
        s.painter->end();
    m_impl->p().drawImage(QRect(x, y, width, height), s.bitmap->Impl()->image, QRect(srcX, srcY, width, height));
    // The source's painter was ended above, so a new one is opened to keep that DC ready for
    // drawing.
    s.begin(&s.bitmap->Impl()->image);
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, int srcWidth, int srcHeight,
                     DWORD)
{
    if (!source || !source->m_impl->bitmap || !source->m_impl->bitmap->Impl())
        return FALSE;
    DCImpl& s = *source->m_impl;
    if (s.painter)
        s.painter->end();
    const BitmapImpl& b = *s.bitmap->Impl();
    // A monochrome source has no colours of its own: its black pixels take this DC's text colour
    // and its white ones the background colour. The recolouring works on a copy, so the source
    // stays black and white.
    if (b.monochrome) {
        QImage part = b.image.copy(srcX, srcY, srcWidth, srcHeight);
        const QRgb ink = toQ(m_impl->text).rgb(), paper = toQ(m_impl->back).rgb();
        for (int py = 0; py < part.height(); ++py) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(py));
            for (int px = 0; px < part.width(); ++px)
                row[px] = qGray(row[px]) < 128 ? ink : paper;
        }
        m_impl->p().drawImage(QRect(x, y, width, height), part);
    } else {
        m_impl->p().drawImage(QRect(x, y, width, height), b.image, QRect(srcX, srcY, srcWidth, srcHeight));
    }
    s.begin(&s.bitmap->Impl()->image);
    return TRUE;
}

namespace {
// The display's logical pixels per inch; 96 without a display.
int screenPixelsPerInch(bool horizontal)
{
    // Qt has no screens to ask before its application object exists, so the instance is checked
    // first.
    const QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!s)
        return 96;
    const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return dpi >= 1 ? int(std::lround(dpi)) : 96;
}
} // namespace

int CDC::GetDeviceCaps(int index) const
{
    // A DC with no device answers for the scratch image instead of dereferencing null.
    QPaintDevice* d = m_impl->device ? m_impl->device : &m_impl->scratch;
    if (m_impl->screen && (index == HORZRES || index == VERTRES || index == HORZSIZE || index == VERTSIZE)) {
        QScreen* s = InitWidgetLayer() ? QGuiApplication::primaryScreen() : nullptr;
        if (!s)
            return 0;
        const bool horz = index == HORZRES || index == HORZSIZE;
        const int pixels = horz ? s->geometry().width() : s->geometry().height();
        if (index == HORZRES || index == VERTRES)
            return pixels;
        const double mm = horz ? s->physicalSize().width() : s->physicalSize().height();
        // A screen that does not tell its size counts 96 pixels to the inch.
        return mm >= 1 ? int(mm) : int(pixels * 254 / 960);
    }
    switch (index) {
    case HORZSIZE:
        return d->widthMM();
    case VERTSIZE:
        return d->heightMM();
    case LOGPIXELSX:
    case LOGPIXELSY:
        // A paged device answers with its own resolution, 300 for the PDF DC. Any other DC, one on
        // a bitmap included, answers with the display's, so font sizes worked out from it match
        // the screen.
        if (m_impl->paged)
            return index == LOGPIXELSX ? d->logicalDpiX() : d->logicalDpiY();
        return screenPixelsPerInch(index == LOGPIXELSX);
    case RASTERCAPS:
        return RC_BITBLT;
    case HORZRES:
        return d->width();
    case VERTRES:
        return d->height();
    case BITSPIXEL:
        return 32;
    default:
        return 0;
    }
}

// Knows MM_TEXT and MM_ANISOTROPIC. Another mode changes nothing, and the returned value is the
// old mode either way.
int CDC::SetMapMode(int mode)
{
    int was = m_impl->mapMode;
    if (mode == MM_TEXT || mode == MM_ANISOTROPIC) {
        m_impl->mapMode = mode;
        m_impl->apply();
    }
    return was;
}

int CDC::GetMapMode() const { return m_impl->mapMode; }

CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize was = m_impl->windowExt;
    // A zero extent is ignored, because mapping() divides by it.
    if (cx != 0 && cy != 0) {
        m_impl->windowExt = CSize(cx, cy);
        m_impl->apply();
    }
    return was;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize was = m_impl->viewportExt;
    if (cx != 0 && cy != 0) {
        m_impl->viewportExt = CSize(cx, cy);
        m_impl->apply();
    }
    return was;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint was = m_impl->viewportOrg;
    m_impl->viewportOrg = CPoint(x, y);
    m_impl->apply();
    return was;
}

CPoint CDC::GetViewportOrg() const { return m_impl->viewportOrg; }

CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint was = m_impl->windowOrg;
    m_impl->windowOrg = CPoint(x, y);
    m_impl->apply();
    return was;
}

CPoint CDC::GetWindowOrg() const { return m_impl->windowOrg; }

// The rectangle is mapped to device pixels at once, so it stays put when the mapping changes
// later. Rounding goes outwards: 3 units at a scale of one half are 1.5 pixels and clip to 2. The
// result is 0 when nothing is left to draw on.
int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    const QRect device = m_impl->mapping().mapRect(QRectF(left, top, right - left, bottom - top)).toAlignedRect();
    m_impl->clip = m_impl->clip ? m_impl->clip->intersected(device) : device;
    m_impl->apply();
    return m_impl->clip->isEmpty() ? 0 : 1;
}

// For a paint DC the area is also cut to what the paint event asks for, which lets a caller skip
// work outside it. Cut-outs count only as far as they shrink the surrounding box.
int CDC::GetClipBox(CRect* rect) const
{
    QRegion area = m_impl->clipRegion();
    if (m_impl->paintArea)
        area &= *m_impl->paintArea;
    const QRect device = area.boundingRect();
    // The box goes back to logical units through the inverse mapping. Its right edge is left plus
    // width because QRect::right() names the last pixel inside, while CRect excludes its right
    // edge.
    const QRect logical = m_impl->mapping().inverted().mapRect(QRectF(device)).toAlignedRect();
    if (rect)
        *rect = device.isEmpty() ? CRect(0, 0, 0, 0)
                                 : CRect(logical.left(), logical.top(), logical.left() + logical.width(),
                                         logical.top() + logical.height());
    if (device.isEmpty())
        return NULLREGION;
    return area.rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

// Cut-outs add up in device pixels and are taken from the clip area whenever it is computed.
// RestoreDC is what brings back an earlier, smaller set.
int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    const QRect device = m_impl->mapping().mapRect(QRectF(left, top, right - left, bottom - top)).toAlignedRect();
    m_impl->excluded += device;
    m_impl->apply();
    return m_impl->clipRegion().isEmpty() ? 0 : 1;
}

int CDC::SetROP2(int mode)
{
    int was = m_impl->rop2;
    m_impl->rop2 = mode;
    m_impl->apply();
    return was;
}

// Saves attributes, not the drawing surface: the selected bitmap and the painter are not part of
// it. Font, pen and brush are kept as pointers.
int CDC::SaveDC()
{
    DCImpl& d = *m_impl;
    d.kept.push_back({d.mapMode, d.windowExt, d.viewportExt, d.viewportOrg, d.windowOrg, d.clip, d.excluded, d.rop2,
                      d.font, d.pen, d.brush, d.text, d.back, d.bkMode, d.align});
    return int(d.kept.size());
}

BOOL CDC::RestoreDC(int level)
{
    DCImpl& d = *m_impl;
    const int count = int(d.kept.size());
    // A positive level is the number SaveDC returned, a negative one counts back from the newest:
    // with three states kept, -1 means index 2 and 1 means index 0.
    const int index = level < 0 ? count + level : level - 1;
    if (index < 0 || index >= count)
        return FALSE;
    // Copied first, because the resize below destroys this entry together with the ones saved
    // after it.
    const DCImpl::Kept k = d.kept[size_t(index)];
    d.kept.resize(size_t(index));
    d.mapMode = k.mapMode;
    d.windowExt = k.windowExt;
    d.viewportExt = k.viewportExt;
    d.viewportOrg = k.viewportOrg;
    d.windowOrg = k.windowOrg;
    d.clip = k.clip;
    d.excluded = k.excluded;
    d.rop2 = k.rop2;
    d.font = k.font;
    d.pen = k.pen;
    d.brush = k.brush;
    d.text = k.text;
    d.back = k.back;
    d.bkMode = k.bkMode;
    d.align = k.align;
    // One apply after all fields are back; the painter never sees a mix of old and new state.
    d.apply();
    return TRUE;
}

// Converts in place, with both origins and the scale, and rounds to the nearest pixel.
void CDC::LPtoDP(CPoint* points, int count) const
{
    QTransform t = m_impl->mapping();
    for (int i = 0; points && i < count; ++i) {
        QPointF d = t.map(QPointF(points[i].x, points[i].y));
        points[i] = CPoint(qRound(d.x()), qRound(d.y()));
    }
}

// A size has no position, so the origins are left out and only the scale counts: 10 units with a
// viewport extent of 300 over a window extent of 254 give 11.8 and so 12. In MM_TEXT the size
// stays as it is.
void CDC::LPtoDP(CSize* size) const
{
    if (!size)
        return;
    if (m_impl->mapMode != MM_ANISOTROPIC)
        return;
    size->cx = int(std::lround(double(size->cx) * m_impl->viewportExt.cx / m_impl->windowExt.cx));
    size->cy = int(std::lround(double(size->cy) * m_impl->viewportExt.cy / m_impl->windowExt.cy));
}

CScreenDC::CScreenDC() { m_impl->screen = true; }

CPaintDC::CPaintDC(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    // Set before BeginPaint, whose apply already puts the font on the new painter.
    if (w)
        m_impl->windowFont = w->font();
    // A scrolling control paints on its viewport.
    QWidget* painted = CurrentPaintWidget();
    // The DC opens only on the widget now being painted, which must be the window's own or a
    // direct child of it. Otherwise it has no device and its drawing ends in the scratch image.
    if (w && painted && (painted == w || painted->parentWidget() == w)) {
        BeginPaint(painted);
        m_impl->paintArea = CurrentPaintRect();
    }
}

CPaintDC::~CPaintDC() { EndPaint(); }

// Opens no painter on the window; it takes over the window's font so that text is measured as the
// window shows it.
CClientDC::CClientDC(CWnd* wnd)
{
    if (QWidget* w = WidgetOf(wnd))
        m_impl->windowFont = w->font();
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    QPainter& p = m_impl->p();
    int r = rect.right - 1;
    int b = rect.bottom - 1;
    // The top and left strips stop one unit short, which leaves the top right and bottom left
    // corners to the second colour. For a 10 by 5 rectangle at 0, 0 the top strip covers x 0 to 8
    // and the right strip x = 9 over the full height.
    p.fillRect(QRect(rect.left, rect.top, rect.Width() - 1, 1), toQ(topLeft));
    p.fillRect(QRect(rect.left, rect.top, 1, rect.Height() - 1), toQ(topLeft));
    p.fillRect(QRect(r, rect.top, 1, rect.Height()), toQ(bottomRight));
    p.fillRect(QRect(rect.left, b, rect.Width(), 1), toQ(bottomRight));
}

BOOL CDC::DrawImage(int x, int y, const CBitmap& bitmap, int srcX, int srcY, int width, int height,
                    COLORREF transparent, bool useTransparent)
{
    if (!bitmap.Impl())
        return FALSE;
    // A copy with an alpha channel, so key pixels can be made clear without touching the bitmap
    // itself.
    QImage part = bitmap.Impl()->image.copy(srcX, srcY, width, height).convertToFormat(QImage::Format_ARGB32);
    if (useTransparent) {
        QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
        for (int yy = 0; yy < part.height(); ++yy) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(yy));
            for (int xx = 0; xx < part.width(); ++xx)
                if ((line[xx] | 0xFF000000u) == key)
                    line[xx] = 0;
        }
    }
    m_impl->p().drawImage(QPoint(x, y), part);
    return TRUE;
}

// ---- image lists ----

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

// The images lie side by side in one bitmap, cx apart, and the bitmap's height is theirs. An
// unknown bitmap id or a bad width leaves the list as it was.
BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask)
{
    if (cx <= 0 || !m_bitmap.LoadBitmap(bitmapId))
        return FALSE;
    m_cx = cx;
    m_mask = mask;
    return TRUE;
}

// Makes an empty list: with the old bitmap deleted, GetImageCount returns 0 and Draw refuses any
// index.
BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_bitmap.DeleteObject();
    m_cx = cx;
    m_cy = cy;
    // The icons' own key colour marks what they leave clear.
    m_mask = RGB(255, 0, 255);
    return TRUE;
}

// Whole images only: a strip 100 wide with images of 16 holds 6, and the last 4 columns are not
// counted.
int CImageList::GetImageCount() const
{
    BITMAP info;
    return m_cx > 0 && m_bitmap.GetBitmap(&info) ? info.bmWidth / m_cx : 0;
}

// The key colour is left out only when the style asks for ILD_TRANSPARENT; otherwise it is drawn
// like any other.
BOOL CImageList::Draw(CDC* dc, int image, CPoint point, UINT style)
{
    BITMAP info;
    if (!dc || image < 0 || image >= GetImageCount() || !m_bitmap.GetBitmap(&info))
        return FALSE;
    return dc->DrawImage(point.x, point.y, m_bitmap, image * m_cx, 0, m_cx, info.bmHeight, m_mask,
                         (style & ILD_TRANSPARENT) != 0);
}

// ---- cursors ----

struct HCURSOR__ {
    QCursor cursor;
    // The id the cursor was loaded by, 0 for one painted from a resource.
    int standard = 0;
};

namespace {

// Like a bitmap resource, with the hot spot added: the pixel of the picture that points.
struct CursorResource {
    int width;
    int height;
    int hotX;
    int hotY;
    BitmapPainter paint;
};

std::map<UINT, CursorResource>& cursorResources()
{
    static std::map<UINT, CursorResource> m;
    return m;
}

// Set by SetLastError and by a failed LoadCursorResource. A success does not clear it, so it means
// something only right after a failure.
DWORD g_lastError = 0;

} // namespace

// A null paint function withdraws the registration.
void RegisterCursorResource(UINT id, int width, int height, int hotX, int hotY, BitmapPainter paint)
{
    if (paint)
        cursorResources()[id] = {width, height, hotX, hotY, paint};
    else
        cursorResources().erase(id);
}

// Each call makes a new cursor that the caller gives back with DestroyCursor. The widget layer is
// started first because a QPixmap needs Qt's application object.
HCURSOR LoadCursorResource(UINT id)
{
    auto it = cursorResources().find(id);
    if (it == cursorResources().end()) {
        g_lastError = ERROR_RESOURCE_NAME_NOT_FOUND;
        return nullptr;
    }
    InitWidgetLayer();
    const CursorResource& r = it->second;
    return new HCURSOR__{QCursor(QPixmap::fromImage(PaintKeyedImage(r.width, r.height, r.paint)), r.hotX, r.hotY)};
}

// Paints on a magenta ground and then makes every pixel still exactly magenta clear, so a painter
// leaves a hole by not drawing or by drawing in that colour. Width and height must be above 0, as
// the bitmap's image is used without a check.
QImage PaintKeyedImage(int width, int height, BitmapPainter paint)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, width, height);
    bitmap.Impl()->image.fill(QColor(255, 0, 255));
    {
        CDC dc;
        // The inner block destroys the DC, and with it the painter, before the image is read
        // below.
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        paint(dc, width, height);
    }
    QImage image = bitmap.Impl()->image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == qRgb(255, 0, 255))
                line[x] = 0;
    }
    return image;
}

// An id without a matching shape gives the arrow, yet the handle still carries the id asked for.
// The caller owns the handle, as with LoadCursorResource.
HCURSOR LoadStandardCursor(int which)
{
    InitWidgetLayer();
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (which) {
    case IDC_CROSS:
        shape = Qt::CrossCursor;
        break;
    case IDC_IBEAM:
        shape = Qt::IBeamCursor;
        break;
    case IDC_SIZENWSE:
        shape = Qt::SizeFDiagCursor;
        break;
    case IDC_SIZENESW:
        shape = Qt::SizeBDiagCursor;
        break;
    case IDC_SIZEWE:
        shape = Qt::SizeHorCursor;
        break;
    case IDC_SIZENS:
        shape = Qt::SizeVerCursor;
        break;
    case IDC_NOT_ALLOWED:
        shape = Qt::ForbiddenCursor;
        break;
    case IDC_SIZEALL:
        shape = Qt::SizeAllCursor;
        break;
    default:
        break;
    }
    auto* c = new HCURSOR__{QCursor(shape)};
    c->standard = which;
    return c;
}

// Null is accepted and returns FALSE. A window that was given the cursor is not affected, because
// SetWindowCursor hands Qt a copy.
BOOL DestroyCursor(HCURSOR cursor)
{
    delete cursor;
    return cursor != nullptr;
}

int StandardCursorOf(HCURSOR cursor) { return cursor ? cursor->standard : 0; }

// A null cursor removes the window's own, and the parent's shows again.
void CWnd::SetWindowCursor(HCURSOR cursor)
{
    QWidget* widget = WidgetOf(this);
    if (!widget)
        return;
    if (cursor)
        widget->setCursor(cursor->cursor);
    else
        widget->unsetCursor();
}

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD code) { g_lastError = code; }

// Borders and edges are fixed numbers, while scroll bars and screen size are asked of Qt and give
// 0 when no widget layer or screen is there. An index not listed also gives 0.
int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CYCURSOR:
        return 32;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return InitWidgetLayer() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        QScreen* screen = InitWidgetLayer() ? QGuiApplication::primaryScreen() : nullptr;
        if (!screen)
            return 0;
        return index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    default:
        return 0;
    }
}

// Colours follow the current Qt palette and are read anew on each call, so a change of theme shows
// at the next call. An index not listed gives a light grey.
COLORREF GetSysColor(int index)
{
    InitWidgetLayer();
    QPalette pal = QApplication::palette();
    switch (index) {
    case COLOR_APPWORKSPACE:
        return fromQ(pal.color(QPalette::Dark).rgb());
    case COLOR_BTNFACE:
        return fromQ(pal.color(QPalette::Button).rgb());
    case COLOR_BTNTEXT:
        return fromQ(pal.color(QPalette::ButtonText).rgb());
    case COLOR_WINDOW:
        return fromQ(pal.color(QPalette::Base).rgb());
    case COLOR_WINDOWTEXT:
        return fromQ(pal.color(QPalette::WindowText).rgb());
    case COLOR_BTNSHADOW:
        return fromQ(pal.color(QPalette::Dark).rgb());
    case COLOR_3DDKSHADOW:
        return fromQ(pal.color(QPalette::Shadow).rgb());
    case COLOR_BTNHIGHLIGHT:
        return fromQ(pal.color(QPalette::Light).rgb());
    case COLOR_HIGHLIGHT:
        return fromQ(pal.color(QPalette::Highlight).rgb());
    case COLOR_HIGHLIGHTTEXT:
        return fromQ(pal.color(QPalette::HighlightedText).rgb());
    case COLOR_GRAYTEXT:
        // Greyed text is not a role of its own in Qt but the text colour of the disabled group.
        return fromQ(pal.color(QPalette::Disabled, QPalette::Text).rgb());
    case COLOR_ACTIVECAPTION:
        return fromQ(pal.color(QPalette::Highlight).rgb());
    case COLOR_3DLIGHT:
        return fromQ(pal.color(QPalette::Midlight).rgb());
    default:
        return RGB(192, 192, 192);
    }
}

// ---- bitmaps and printing ----

QImage QImageFromDib(const Dib& dib)
{
    if (!dib.IsWellFormed() || dib.GetCompression() != BI_RGB)
        return {};
    // A negative height marks rows stored top down; the picture's size is the absolute value.
    return QImageFromDib(dib, QRect(0, 0, dib.GetWidth(), std::abs(dib.GetHeight())));
}

// Converts just the given part, counted from the top left of the picture as seen. A part reaching
// outside, a compressed DIB or a malformed one gives a null image.
QImage QImageFromDib(const Dib& dib, const QRect& part)
{
    if (!dib.IsWellFormed() || dib.GetCompression() != BI_RGB ||
        !QRect(0, 0, dib.GetWidth(), std::abs(dib.GetHeight())).contains(part))
        return {};
    QImage image(part.width(), part.height(), QImage::Format_RGB32);
    const int bits = dib.GetBitCount();
    if (dib.GetHeight() > 0 && (bits == 1 || bits == 4 || bits == 8)) {
        // A colour table: each colour looked up once, the rows read in
        // place (stored bottom up).
        QRgb table[256];
        for (uint32_t i = 0; i < (1u << bits); ++i) {
            const RGBQUAD c = dib.GetColor(i);
            table[i] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
        for (int y = 0; y < part.height(); ++y) {
            // Stored rows run from the bottom: in a DIB 100 high, the first row of a part with top
            // 10 is stored row 100 - 1 - 10 = 89.
            const uint8_t* row = dib.GetBits() + dib.GetStride() * uint64_t(dib.GetHeight() - 1 - (part.top() + y));
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int i = 0; i < part.width(); ++i) {
                const int x = part.left() + i;
                // Picks the index out of its byte, leftmost pixel in the highest bits: with 4 bits
                // x = 3 is the low half of byte 1, with 1 bit x = 10 is byte 1 shifted right by 5.
                const int index = bits == 8   ? row[x]
                                  : bits == 4 ? (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4)
                                              : (row[x / 8] >> (7 - x % 8)) & 1;
                line[i] = table[index];
            }
        }
        return image;
    }
    // Top-down DIBs and those without a colour table go pixel by pixel through ImagingPixelColor,
    // which is slower.
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            const RGBQUAD c = ImagingPixelColor(dib, part.left() + x, part.top() + y);
            line[x] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
    }
    return image;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (rop == DSTINVERT) {
        QPainter& p = m_impl->p();
        const QPainter::CompositionMode mode = p.compositionMode();
        // This mode inverts what is there and ignores the source colour, so the black passed to
        // fillRect has no effect. The old mode is put back because the DC's own mix lives in the
        // same painter setting.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(QRect(x, y, width, height), QColor(0, 0, 0));
        p.setCompositionMode(mode);
        return TRUE;
    }
    const QColor colour = rop == BLACKNESS ? QColor(0, 0, 0) : QColor(255, 255, 255);
    // An operation other than DSTINVERT, BLACKNESS and WHITENESS draws nothing and returns FALSE.
    if (rop != BLACKNESS && rop != WHITENESS)
        return FALSE;
    m_impl->p().fillRect(QRect(x, y, width, height), colour);
    return TRUE;
}

int CDC::StretchDIBits(int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                       const Dib& dib, DWORD)
{
    // A part inside the bitmap is converted alone (a window copies the
    // changed part of a screen); any other source takes the whole bitmap.
    const QRect source(srcX, srcY, srcWidth, srcHeight);
    const bool inside = dib.IsWellFormed() && srcWidth > 0 && srcHeight > 0 &&
                        QRect(0, 0, dib.GetWidth(), std::abs(dib.GetHeight())).contains(source);
    const QImage image = inside ? QImageFromDib(dib, source) : QImageFromDib(dib);
    if (image.isNull() || width == 0 || height == 0)
        return 0;
    // A part converted alone starts at 0, 0 of its own image, whereas the whole bitmap is still
    // addressed by the caller's source rectangle. The result is the number of target lines, 0 when
    // nothing was drawn.
    m_impl->p().drawImage(QRect(x, y, width, height), image, inside ? QRect(0, 0, srcWidth, srcHeight) : source);
    return height < 0 ? -height : height;
}

// The printer is only lent: it stays out of ownedPaged, so the DC never deletes it, and the caller
// must keep it alive while the DC uses it. The painter goes before the old owned device it may be
// painting on.
void AttachPrinterDC(CDC& dc, QPrinter* printer)
{
    DCImpl& d = *dc.Impl();
    d.painter.reset();
    d.ownedPaged.reset();
    d.paged = printer;
    d.device = printer;
    d.target.Empty();
}

// Without a name the default printer is taken. The DC is changed only after the printer proves
// valid, so a failure leaves it as it was.
BOOL CDC::CreatePrinterDC(const char* printerName)
{
    InitWidgetLayer();
    QString name = ToQString(printerName ? printerName : "");
    if (name.isEmpty())
        name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name))
        return FALSE;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(name);
    if (!printer->isValid())
        return FALSE;
    m_impl->painter.reset();
    m_impl->paged = printer.get();
    m_impl->device = printer.get();
    m_impl->ownedPaged = std::move(printer);
    return TRUE;
}

BOOL CDC::CreatePdfDC(const char* path, CFileException* error)
{
    if (!path || !*path)
        return FALSE;
    // The output is made now, so that a DC that cannot write says why at
    // once. A disk file is written as the project is saved (CFile): into a
    // temporary of its own beside the file (a link's target), which
    // replaces the file only when the document ends whole. A character
    // device takes the output itself. Anything else of the name (a pipe, a
    // socket, a disk device) is refused.
    const std::string target = FileSystemName(path);
    // A failed stat counts as "does not exist" and leads to the CFile branch, whose Open then
    // reports the actual reason.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    CFileException failure;
    std::unique_ptr<PdfOutput> output;
    if (exists && S_ISCHR(st.st_mode)) {
        // Opened without blocking, so that a device that is not ready cannot hold up the program
        // here. The flag is taken off again at once, because PdfOutput expects writes that wait
        // for room.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            output = std::make_unique<PdfOutput>(fd);
        } else {
            failure = CFileException(CFileException::OsErrorToCause(errno), errno, path);
        }
    } else if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        failure = CFileException(CFileException::notAFile, ENODEV, path);
    } else {
        // The file is to be created, so its own absence is no error: when Open reports "file not
        // found", it is the folder that is missing, and the cause is changed to say so.
        auto file = std::make_unique<CFile>();
        if (file->Open(path, CFile::modeCreate | CFile::modeWrite, &failure))
            output = std::make_unique<PdfOutput>(std::move(file));
        else if (failure.m_cause == CFileException::fileNotFound)
            failure.m_cause = CFileException::noFolder;
    }
    if (!output) {
        if (error) {
            *error = failure;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    InitWidgetLayer();
    // Painter, then writer, then output: each still uses the next when it ends, so they are
    // released in this order before the new ones take their place.
    m_impl->painter.reset();
    m_impl->ownedPaged.reset();
    m_impl->target = path;
    m_impl->pdfOutput = std::move(output);
    m_impl->outputCause = CFileException::none;
    m_impl->outputError = 0;
    auto writer = std::make_unique<QPdfWriter>(m_impl->pdfOutput.get());
    // Device pixels are 1/300 inch. A4 less the margins of 10 mm leaves 190 mm, about 2240 pixels,
    // for the width of the drawing area.
    writer->setResolution(300);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    m_impl->paged = writer.get();
    m_impl->device = writer.get();
    m_impl->ownedPaged = std::move(writer);
    return TRUE;
}

BOOL CDC::IsPrinting() const { return m_impl->paged != nullptr; }

// Tells why EndDoc failed on a PDF DC. The cause stays until CreatePdfDC opens a new output, and
// false means no failure is recorded.
bool CDC::GetOutputError(CFileException& error) const
{
    if (m_impl->outputCause == CFileException::none)
        return false;
    error.m_cause = m_impl->outputCause;
    error.m_lOsError = m_impl->outputError;
    error.m_strFileName = m_impl->target;
    return true;
}

// The title is set before begin opens the document. A DC without a paged device, such as a PDF DC
// after its EndDoc, returns SP_ERROR.
int CDC::StartDoc(const char* docName)
{
    if (!m_impl->paged)
        return SP_ERROR;
    if (auto* writer = dynamic_cast<QPdfWriter*>(m_impl->paged))
        writer->setTitle(ToQString(docName ? docName : ""));
    else if (auto* printer = dynamic_cast<QPrinter*>(m_impl->paged))
        printer->setDocName(ToQString(docName ? docName : ""));
    m_impl->pagesStarted = 0;
    m_impl->begin(m_impl->paged);
    return m_impl->painter->isActive() ? 1 : SP_ERROR;
}

int CDC::StartPage()
{
    if (!m_impl->paged || !m_impl->painter)
        return SP_ERROR;
    // The device opens on its first page; later pages are asked for.
    if (m_impl->pagesStarted++ > 0 && !m_impl->paged->newPage())
        return SP_ERROR;
    return 1;
}

// Ejects nothing itself: the page goes out with the next StartPage or with EndDoc. Here the abort
// procedure gets its say, and when it returns false the caller receives SP_APPABORT and still has
// to end or abort the document.
int CDC::EndPage()
{
    if (!m_impl->paged)
        return SP_ERROR;
    if (m_impl->abortProc && !m_impl->abortProc(this, 0))
        return SP_APPABORT;
    return 1;
}

int CDC::EndDoc()
{
    if (!m_impl->paged)
        return SP_ERROR;
    // Ending the painter makes Qt write out the rest of the document, so its result decides
    // whether the output may replace the file.
    const bool ended = !m_impl->painter || m_impl->painter->end();
    m_impl->painter.reset();
    if (auto* writer = dynamic_cast<QPdfWriter*>(m_impl->paged)) {
        (void)writer;
        // The writer is destroyed before the output is finished, since it holds a plain pointer to
        // it. With paged cleared the DC no longer prints; a printer DC keeps its device and can
        // start another document.
        m_impl->ownedPaged.reset();
        m_impl->paged = nullptr;
        m_impl->device = nullptr;
        // The writer does not say when its bytes found no room: the output
        // does.
        const int err = m_impl->pdfOutput ? m_impl->pdfOutput->finish(ended) : 0;
        m_impl->pdfOutput.reset();
        if (!ended || err) {
            // An OS error, such as a full disk, is translated to a cause. If only the painter
            // failed there is no OS number, so the cause is generic and the error 0.
            m_impl->outputCause = err ? CFileException::OsErrorToCause(err) : int(CFileException::genericException);
            m_impl->outputError = err;
            return SP_ERROR;
        }
    }
    return ended ? 1 : SP_ERROR;
}

// The printer is told to abort before its painter ends, since ending the painter would otherwise
// complete the job.
int CDC::AbortDoc()
{
    if (!m_impl->paged)
        return SP_ERROR;
    if (auto* printer = dynamic_cast<QPrinter*>(m_impl->paged))
        printer->abort();
    m_impl->painter.reset();
    if (m_impl->pdfOutput) {
        m_impl->ownedPaged.reset();
        m_impl->paged = nullptr;
        m_impl->device = nullptr;
        // Destroying the output without finish(true) drops what was written and leaves a disk
        // target as it was. Bytes already sent to a character device cannot be called back.
        m_impl->pdfOutput.reset();
    }
    return 1;
}

// The procedure is asked once per EndPage, with 0 as its second argument; null means printing is
// never interrupted.
int CDC::SetAbortProc(ABORTPROC proc)
{
    m_impl->abortProc = proc;
    return 1;
}
