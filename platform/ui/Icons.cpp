/*
 * Keeps a table of icon painters by resource id and turns an entry into a handle when it is first
 * loaded. The handle points to a record owned here that pairs the id with a Qt icon, so callers
 * borrow it. Windows store that pointer beside the Qt icon, and image lists draw the icon into one
 * wide bitmap.
 */
#include "platform/ui/Icons.h"

#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

struct HICON__ {
    UINT id = 0;
    QIcon icon;
};

namespace {

struct IconsResource {
    int size = 0;
    BitmapPainter paint = nullptr;
    std::unique_ptr<HICON__> made;
};

std::map<UINT, IconsResource>& iconsResources()
{
    static std::map<UINT, IconsResource> m;
    return m;
}

constexpr const char* kIconsProperty = "pnfWindowIcon";

} // namespace

void RegisterIconResource(UINT id, int size, BitmapPainter paint)
{
    // Windows may still show an icon registered anew: the old one stays.
    static std::vector<std::unique_ptr<HICON__>> retired;
    // Moving the pointer leaves the record at its address, so handles already given out stay
    // valid; the next load under this id returns a different one.
    if (auto it = iconsResources().find(id); it != iconsResources().end() && it->second.made)
        retired.push_back(std::move(it->second.made));
    if (paint && size > 0)
        iconsResources()[id] = IconsResource{size, paint, nullptr};
    else
        iconsResources().erase(id);
}

HICON LoadIconResource(UINT id)
{
    auto it = iconsResources().find(id);
    if (it == iconsResources().end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    IconsResource& r = it->second;
    if (!r.made) {
        // The painter runs at first load, not at registration, and a QPixmap needs the Qt
        // application to exist.
        InitWidgetLayer();
        const QImage image = PaintKeyedImage(r.size, r.size, r.paint);
        r.made = std::make_unique<HICON__>(HICON__{id, QIcon(QPixmap::fromImage(image))});
    }
    return r.made.get();
}

HICON LoadStandardIcon(UINT id)
{
    static std::map<UINT, std::unique_ptr<HICON__>> made;
    if (auto it = made.find(id); it != made.end())
        return it->second.get();
    // A failure is not stored, so a later call tries again.
    if (id != IDI_QUESTION || !InitWidgetLayer()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    return made.emplace(id, std::make_unique<HICON__>(HICON__{id, icon})).first->second.get();
}

QIcon QIconOf(HICON icon) { return icon ? icon->icon : QIcon(); }

UINT GetIconResourceId(HICON icon) { return icon ? icon->id : 0; }

HICON SetWindowIcon(CWnd* wnd, HICON icon)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return nullptr;
    HICON previous = GetWindowIcon(wnd);
    w->setWindowIcon(icon ? icon->icon : QIcon());
    // A QIcon cannot be turned back into its handle, so the pointer is kept as an integer; a
    // window without the property reads as 0, a null handle.
    w->setProperty(kIconsProperty, QVariant::fromValue(reinterpret_cast<quintptr>(icon)));
    return previous;
}

HICON GetWindowIcon(const CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    return w ? reinterpret_cast<HICON>(w->property(kIconsProperty).value<quintptr>()) : nullptr;
}

int CImageList::Add(HICON icon)
{
    if (!icon || m_cx <= 0 || m_cy <= 0)
        return -1;
    const int count = GetImageCount();
    // Images lie side by side: with m_cx 16 and two present, the strip is 48 wide, the new icon
    // goes to x = 32 and 2 is returned.
    QImage strip(m_cx * (count + 1), m_cy, QImage::Format_RGB32);
    // The strip has no alpha, so the mask colour remains wherever the icon is transparent.
    strip.fill(QColor(GetRValue(m_mask), GetGValue(m_mask), GetBValue(m_mask)));
    {
        QPainter painter(&strip);
        if (count > 0 && m_bitmap.Impl())
            painter.drawImage(0, 0, m_bitmap.Impl()->image);
        painter.drawPixmap(count * m_cx, 0, icon->icon.pixmap(m_cx, m_cy));
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The old bitmap may go only now that its pixels are in the strip.
    m_bitmap.DeleteObject();
    if (!m_bitmap.CreateCompatibleBitmap(&dc, strip.width(), strip.height()) || !m_bitmap.Impl())
        return -1;
    m_bitmap.Impl()->image = strip;
    return count;
}
