/*
 * Keeps the table of registered private formats and moves bytes, text and pictures between the
 * program and the Qt clipboard. A private format travels under a MIME type built from its name, so
 * the number serves this run alone. Qt replaces the clipboard's content as a whole, so a change to
 * a single format goes through changeClipboard, which copies what is there first. Pictures are put
 * down twice, as the bitmap's own bytes and as an ordinary image, and GetClipboardDib prefers the
 * bytes.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <map>
#include <string>

namespace {

std::map<std::string, UINT>& formats()
{
    static std::map<std::string, UINT> table;
    return table;
}

// The toolkit's name of a registered format; empty for an unknown one.
QString mimeType(UINT format)
{
    // The table is keyed by name, so a number is found by walking it. The name goes out in
    // hexadecimal, which keeps spaces and other characters out of the MIME type: "AB" becomes
    // application/x-pnf-4142.
    for (const auto& [name, id] : formats())
        if (id == format)
            return "application/x-pnf-" + QString::fromStdString(name).toUtf8().toHex();
    return QString();
}

QClipboard* clipboard() { return InitWidgetLayer() ? QGuiApplication::clipboard() : nullptr; }

// The bitmap as this program put it, beside the picture that other
// programs read.
const char* const kDibMime = "application/x-pnf-dib";

// New clipboard data: what it holds now, with one format changed.
template <class Change>
BOOL changeClipboard(Change change)
{
    QClipboard* board = clipboard();
    if (!board)
        return FALSE;
    // A new object is needed because the clipboard's present data is read-only to us. setMimeData
    // takes ownership of it and drops the old data, so all copying has to come before that call.
    auto* mime = new QMimeData;
    if (const QMimeData* old = board->mimeData()) {
        for (const QString& type : old->formats())
            mime->setData(type, old->data(type));
        // A picture is kept as an image object beside the byte formats, so it is carried over by
        // its own pair of calls.
        if (old->hasImage())
            mime->setImageData(old->imageData());
    }
    change(*mime);
    board->setMimeData(mime);
    return TRUE;
}

// Any picture as a bottom-up 24-bit bitmap.
Dib dibFromImage(const QImage& picture)
{
    // One 32-bit word per pixel, whatever the source format, lets the loop below read every
    // picture alike.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Dib dib = Dib::Create(image.width(), image.height(), 24);
    if (dib.IsNull())
        return dib;
    const uint64_t stride = dib.GetStride();
    uint8_t* bits = dib.GetBits();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* row = bits + stride * uint64_t(image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = uint8_t(qBlue(line[x]));
            row[3 * x + 1] = uint8_t(qGreen(line[x]));
            row[3 * x + 2] = uint8_t(qRed(line[x]));
        }
    }
    return dib;
}

} // namespace

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name)
        return 0;
    // The size is read before the insertion, so the first name gets 0xC000 and the second 0xC001.
    // A known name keeps its number, and since names are not removed no number is given twice.
    auto [it, added] = formats().try_emplace(name, UINT(0xC000 + formats().size()));
    return it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (format == CF_TEXT)
        return data && data->hasText();
    if (format == CF_DIB || format == CF_BITMAP)
        return data && (data->hasFormat(kDibMime) || data->hasImage());
    QString type = mimeType(format);
    return !type.isEmpty() && data && data->hasFormat(type);
}

BOOL SetClipboardBytes(UINT format, const std::vector<uint8_t>& data)
{
    // A text block ends at its first NUL; it is the clipboard's text.
    if (format == CF_TEXT) {
        // Without a NUL the whole block is the text; the bytes A, B, 0, C give "AB".
        const auto end = std::find(data.begin(), data.end(), uint8_t(0));
        return changeClipboard(
            [&](QMimeData& mime) { mime.setText(ToQString(std::string(data.begin(), end).c_str())); });
    }
    // Only registered formats have a type here; the picture formats go through SetClipboardDib.
    QString type = mimeType(format);
    if (type.isEmpty())
        return FALSE;
    return changeClipboard([&](QMimeData& mime) {
        mime.setData(type, QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    });
}

std::vector<uint8_t> GetClipboardBytes(UINT format, size_t limit)
{
    if (!IsClipboardFormatAvailable(format))
        return {};
    if (format == CF_TEXT) {
        // The text in the 8-bit page, with its terminating NUL.
        const CString text = FromQString(clipboard()->mimeData()->text());
        std::vector<uint8_t> bytes(text.c_str(), text.c_str() + text.GetLength());
        bytes.push_back(0);
        // The limit counts the NUL as well: "ABC" needs a limit of 4 to come back whole.
        bytes.resize(std::min(limit, bytes.size()));
        return bytes;
    }
    QByteArray bytes = clipboard()->mimeData()->data(mimeType(format));
    size_t n = std::min(limit, size_t(bytes.size()));
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + qsizetype(n));
}

BOOL ClearClipboard()
{
    QClipboard* board = clipboard();
    if (!board)
        return FALSE;
    board->clear();
    return TRUE;
}

BOOL SetClipboardText(const char* text)
{
    QClipboard* board = clipboard();
    if (!board)
        return FALSE;
    // Unlike SetClipboardBytes with CF_TEXT, this replaces everything on the clipboard, private
    // formats and pictures included.
    board->setText(ToQString(text ? text : ""));
    return TRUE;
}

BOOL SetClipboardTextW(const CStringW& text)
{
    QClipboard* board = clipboard();
    if (!board)
        return FALSE;
    board->setText(ToQString(text));
    return TRUE;
}

BOOL SetClipboardDib(const Dib& dib)
{
    const QImage image = QImageFromDib(dib);
    if (image.isNull())
        return FALSE;
    return changeClipboard([&](QMimeData& mime) {
        const std::vector<uint8_t>& bytes = dib.GetBytes();
        // These bytes keep the bit depth and colour table, which a reader of the plain image would
        // not get back.
        mime.setData(kDibMime, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        mime.setImageData(image);
    });
}

Dib GetClipboardDib()
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return Dib();
    if (data->hasFormat(kDibMime)) {
        const QByteArray bytes = data->data(kDibMime);
        Dib dib = Dib::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // Bytes that do not form a valid bitmap are passed over, and the ordinary picture beside
        // them is tried instead.
        if (dib.IsWellFormed())
            return dib;
    }
    if (data->hasImage())
        return dibFromImage(qvariant_cast<QImage>(data->imageData()));
    return Dib();
}
