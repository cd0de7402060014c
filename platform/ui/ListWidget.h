#pragma once
// Inside the widget layer only: the widget of a report list (ListCtrl.h).
// It holds the rows and the columns; the window object bound to it
// (a CListCtrl) handles the messages, paints the rows and takes the
// user's clicks and keys.

#include "platform/ui/ListCtrl.h"

#include <QAbstractScrollArea>

#include <vector>

class QHeaderView;
class QStandardItemModel;

class ReportListWidget : public QAbstractScrollArea {
public:
    struct Row {
        std::vector<CString> texts;
        UINT state = 0;
        int image = -1;
        LPARAM data = 0;
    };

    ReportListWidget(DWORD style, QWidget* parent);

    DWORD style() const { return m_style; }
    DWORD extendedStyle() const { return m_extendedStyle; }
    void setExtendedStyle(DWORD style)
    {
        m_extendedStyle = style;
        viewport()->update();
    }
    int rowCount() const { return int(m_rows.size()); }
    Row& row(int i) { return m_rows[size_t(i)]; }
    const Row& row(int i) const { return m_rows[size_t(i)]; }
    int insertRow(int row, const LVITEM& item);
    bool deleteRow(int row);
    void deleteAllRows();
    CString text(int row, int column) const;
    bool setText(int row, int column, const char* text);

    int insertColumn(int column, const LVCOLUMN& c);
    bool deleteColumn(int column);
    int columnCount() const;
    CString columnHeading(int column) const;
    int columnWidth(int column) const;
    bool setColumnWidth(int column, int width);
    int columnFormat(int column) const;

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int defaultRowHeight() const;
    int topIndex() const;
    int countPerPage() const;
    void ensureVisible(int row);
    // In the coordinates of the rows' area (below the header).
    CRect itemRect(int row, int code) const;
    int hitTest(CPoint p, UINT* flags) const;
    // The cell of a column, in the rows' coordinates; empty out of range.
    CRect subItemRect(int row, int column) const;
    // The column at a point of the rows' area, -1 beside the columns.
    int columnAt(int x) const;
    void scrollBy(int dx, int dy);
    void showScrollBars(bool show);
    int anchor() const { return m_anchor; }
    void setAnchor(int row) { m_anchor = row; }
    CImageList* smallImages() const { return m_smallImages; }
    void setSmallImages(CImageList* images)
    {
        m_smallImages = images;
        viewport()->update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int totalWidth() const;
    void layoutChanged();

    DWORD m_style = 0;
    DWORD m_extendedStyle = 0;
    std::vector<Row> m_rows;
    std::vector<int> m_formats;
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    int m_rowHeight = 16;
    int m_anchor = -1;
    CImageList* m_smallImages = nullptr;
};

// The list object of a list widget: the bound one, or (with makeWrapper)
// a wrapper made for a template's list that no object owns yet.
CListCtrl* ListCtrlOf(ReportListWidget* widget, bool makeWrapper = true);
