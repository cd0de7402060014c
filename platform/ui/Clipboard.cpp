#include "platform/ui/Clipboard.h"

#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QClipboard>
#include <QGuiApplication>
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
    for (const auto& [name, id] : formats())
        if (id == format)
            return "application/x-pnf-" + QString::fromStdString(name).toUtf8().toHex();
    return QString();
}

QClipboard* clipboard() { return InitWidgetLayer() ? QGuiApplication::clipboard() : nullptr; }

} // namespace

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name)
        return 0;
    auto [it, added] = formats().try_emplace(name, UINT(0xC000 + formats().size()));
    return it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (format == CF_TEXT)
        return data && data->hasText();
    QString type = mimeType(format);
    return !type.isEmpty() && data && data->hasFormat(type);
}

BOOL SetClipboardBytes(UINT format, const std::vector<uint8_t>& data)
{
    QString type = mimeType(format);
    QClipboard* board = clipboard();
    if (type.isEmpty() || !board)
        return FALSE;
    auto* mime = new QMimeData;
    mime->setData(type, QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    board->setMimeData(mime);
    return TRUE;
}

std::vector<uint8_t> GetClipboardBytes(UINT format, size_t limit)
{
    if (!IsClipboardFormatAvailable(format))
        return {};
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
    board->setText(ToQString(text ? text : ""));
    return TRUE;
}
