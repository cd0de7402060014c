#include "platform/ui/PictureFile.h"

#include "platform/base/CodePage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <fstream>
#include <iterator>
#include <new>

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
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The reader refuses pictures whose pixels would take more than its
    // allocation limit instead of trying to hold them.
    QImageReader reader(&buffer);
    QImage picture = reader.read();
    if (picture.isNull())
        return IMAGING_ERR_FORMAT;

    // One 24-bit row after the other, the bottom row first; transparent
    // parts are laid on white.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return IMAGING_ERR_NO_MEMORY;
    Dib dib = Dib::Create(argb.width(), argb.height(), 24);
    if (dib.IsNull())
        return IMAGING_ERR_NO_MEMORY;
    const uint64_t stride = dib.GetStride();
    auto onWhite = [](int c, int alpha) { return uint8_t((c * alpha + 255 * (255 - alpha) + 127) / 255); };
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint8_t* out = dib.GetBits() + stride * uint64_t(argb.height() - 1 - y);
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            out[3 * x] = onWhite(qBlue(in[x]), alpha);
            out[3 * x + 1] = onWhite(qGreen(in[x]), alpha);
            out[3 * x + 2] = onWhite(qRed(in[x]), alpha);
        }
    }
    result = std::move(dib);
    return IMAGING_SUCCESS;
}
