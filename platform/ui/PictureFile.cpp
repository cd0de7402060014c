#include "platform/ui/PictureFile.h"

#include "platform/base/CodePage.h"
#include "platform/base/PcxFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

bool IsPngWithChunkPastTheEnd(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < 8 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    uint64_t at = 8;
    while (at + 8 <= size) {
        const uint64_t length =
            uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 | uint64_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (at + 12 + length > size)
            return true;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return false;
        at += 12 + length;
    }
    return at != size;
}

uint64_t GifCanvasPixels(const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    if (size < 13 || (std::memcmp(bytes, "GIF87a", 6) != 0 && std::memcmp(bytes, "GIF89a", 6) != 0))
        return 0;
    auto word = [bytes](size_t at) { return uint64_t(bytes[at] | bytes[at + 1] << 8); };
    const uint64_t canvasWidth = word(6), canvasHeight = word(8);
    size_t at = 13;
    if (bytes[10] & 0x80)
        at += 3u << ((bytes[10] & 7) + 1); // the global colour table
    while (at < size && bytes[at] == 0x21) {
        at += 2; // introducer and label, then the sub-blocks up to an empty one
        while (at < size && bytes[at] != 0)
            at += size_t(bytes[at]) + 1;
        ++at;
    }
    if (at + 9 > size || bytes[at] != 0x2C)
        return canvasWidth * canvasHeight;
    const uint64_t right = word(at + 1) + word(at + 5), bottom = word(at + 3) + word(at + 7);
    return std::max(canvasWidth, right) * std::max(canvasHeight, bottom);
}

int ImagingLoadFile(const char* path, Dib& result)
{
    result.Free();
    std::ifstream file(AnsiToUtf8(path ? path : ""), std::ios::binary);
    if (!file)
        return IMAGING_ERR_FILE;
    QByteArray data;
    try {
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad())
            return IMAGING_ERR_FILE;
        data = QByteArray(bytes.data(), qsizetype(bytes.size()));
    } catch (const std::bad_alloc&) {
        return IMAGING_ERR_NO_MEMORY;
    }
    // Paintbrush pictures are read here; the toolkit has no reader of them.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    if (IsPcxOrDcx(bytes, size_t(data.size()))) {
        PcxPicture pcx;
        if (ReadPcxPicture(bytes, size_t(data.size()), kMaxPicturePixels, pcx) != PCX_OK)
            return IMAGING_ERR_FORMAT;
        data.clear();
        Dib dib = Dib::Create(pcx.width, pcx.height, 24);
        if (dib.IsNull())
            return IMAGING_ERR_NO_MEMORY;
        const uint64_t stride = dib.GetStride(), row = uint64_t(pcx.width) * 3;
        for (int y = 0; y < pcx.height; ++y)
            std::memcpy(dib.GetBits() + stride * uint64_t(pcx.height - 1 - y), pcx.bgr.data() + row * uint64_t(y),
                        size_t(row));
        result = std::move(dib);
        return IMAGING_SUCCESS;
    }
    if (IsPngWithChunkPastTheEnd(data.constData(), size_t(data.size())))
        return IMAGING_ERR_FORMAT;
    if (GifCanvasPixels(data.constData(), size_t(data.size())) > kMaxPicturePixels)
        return IMAGING_ERR_FORMAT;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // A few bytes can claim a canvas of billions of pixels: a picture larger
    // than kMaxPicturePixels is refused from its header, before anything is
    // decoded, and again after decoding for formats that state no size.
    QImageReader reader(&buffer);
    const QSize claimed = reader.size();
    if (claimed.isValid() && uint64_t(claimed.width()) * uint64_t(claimed.height()) > kMaxPicturePixels)
        return IMAGING_ERR_FORMAT;
    QImage picture = reader.read();
    data.clear();
    if (picture.isNull() || uint64_t(picture.width()) * uint64_t(picture.height()) > kMaxPicturePixels)
        return IMAGING_ERR_FORMAT;

    // One 24-bit row after the other, the bottom row first; transparent
    // parts are laid on white. The toolkit composes and converts the
    // picture in place (so the decoded form and the converted one are never
    // held together), and each row is then copied as it stands: blue, green,
    // red is the bitmap's own byte order.
    const int width = picture.width(), height = picture.height();
    if (picture.hasAlphaChannel()) {
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull() || picture.format() != QImage::Format_ARGB32_Premultiplied)
            return IMAGING_ERR_NO_MEMORY;
        // Over white, a premultiplied channel c of coverage a shows c + 255 - a.
        for (int y = 0; y < height; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb p = row[x];
                const int white = 255 - qAlpha(p);
                row[x] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
            }
        }
    }
    picture.convertTo(QImage::Format_BGR888);
    if (picture.isNull() || picture.format() != QImage::Format_BGR888)
        return IMAGING_ERR_NO_MEMORY;
    Dib dib = Dib::Create(width, height, 24);
    if (dib.IsNull())
        return IMAGING_ERR_NO_MEMORY;
    const uint64_t stride = dib.GetStride();
    for (int y = 0; y < height; ++y)
        std::memcpy(dib.GetBits() + stride * uint64_t(height - 1 - y), picture.constScanLine(y), size_t(width) * 3);
    result = std::move(dib);
    return IMAGING_SUCCESS;
}
