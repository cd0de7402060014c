/*
 * Compares a dialog's controls with its template and describes in words those that leave the
 * window, cut their text or cover each other. The children are first paired with their template
 * entries, then the visible ones are checked singly and finally two by two. Sizes and positions
 * are read as they stand, so the layout must have been applied before the check.
 */
#include "tests/support/LayoutFaults.h"

#include "platform/ui/QtWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

namespace {

// The width a text needs in a widget's font (an ampersand marks a key).
int DialogLayoutTextWidth(const QWidget* w, const QString& text)
{
    // With the mnemonic flag "&Open" is measured as "Open". For a text of several lines the widest
    // one counts.
    return QFontMetrics(w->font()).size(Qt::TextShowMnemonic, text).width();
}

// What is wrong with the text of one control: empty when it is whole.
std::string DialogLayoutCutText(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const QString text = label->text();
        // A label with a picture is not judged by its text.
        if (text.isEmpty() || !label->pixmap().isNull())
            return {};
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // Width says nothing about a label that wraps, so the height its text needs at the
            // present width is compared instead.
            if (label->heightForWidth(label->width()) > label->height())
                return "wrapped text \"" + text.toStdString() + "\" is taller than its label";
            return {};
        }
        if (DialogLayoutTextWidth(label, text) > room.width())
            return "text \"" + text.toStdString() + "\" is wider than its label";
        return {};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* button = static_cast<const QAbstractButton*>(w);
        // The size hint is used rather than the text width because it includes the indicator and
        // its gap.
        if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
            return "caption \"" + button->text().toStdString() + "\" is cut";
        return {};
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        // Four pixels are asked for beyond the text: a caption 60 wide is whole in a button of 64
        // and cut in one of 63.
        if (DialogLayoutTextWidth(button, button->text()) + 4 > button->width())
            return "caption \"" + button->text().toStdString() + "\" is cut";
        return {};
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (DialogLayoutTextWidth(box, box->title()) > box->width())
            return "title \"" + box->title().toStdString() + "\" is cut";
    }
    return {};
}

// Where a group box draws its title, in its own coordinates.
QRect DialogLayoutTitleRect(QGroupBox* group)
{
    // The option is filled in by hand because QGroupBox keeps its own initStyleOption protected.
    // The title is taken as left-aligned.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
}

// Tells whether two grid controls were given a common cell. Placed controls and those with a
// negative row have no cells to share.
bool DialogLayoutCellsShared(const ControlTemplate& a, const ControlTemplate& b)
{
    if (a.placed || b.placed || a.row < 0 || b.row < 0)
        return false;
    // Spans exclude their end: rows 0 and 1 (row 0, span 2) meet a control in row 1, but not one
    // in row 2.
    return a.row < b.row + b.rowSpan && b.row < a.row + a.rowSpan && a.column < b.column + b.columnSpan &&
           b.column < a.column + a.columnSpan;
}

} // namespace

std::string DialogLayoutName(const QWidget* w)
{
    return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

// Pairs children and entries in one pass, which needs the children in template order; raising or
// lowering a child changes that order. The returned pointers lead into t, which must outlive them.
std::vector<std::pair<QWidget*, const ControlTemplate*>> DialogLayoutControls(QWidget* host, const DialogTemplate& t)
{
    std::vector<std::pair<QWidget*, const ControlTemplate*>> controls;
    size_t next = 0;
    for (QObject* child : host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || next >= t.controls.size())
            continue;
        // The entry stays pending while other children are skipped, so one control that is absent
        // also leaves all later ones unpaired, and the expectation below fails.
        if (w->objectName() != ControlObjectName(t.controls[next].id))
            continue;
        controls.emplace_back(w, &t.controls[next++]);
    }
    EXPECT_EQ(next, t.controls.size()) << "not every control of the template was found";
    return controls;
}

std::vector<std::string> DialogLayoutFaults(QWidget* host, const DialogTemplate& t, bool bounded)
{
    std::vector<std::string> faults;
    std::vector<std::pair<QWidget*, const ControlTemplate*>> shown;
    // Visibility is asked relative to the host, so the check also works while the host itself is
    // not shown.
    for (auto& entry : DialogLayoutControls(host, t))
        if (entry.first->isVisibleTo(host))
            shown.push_back(entry);
    const QRect inside = host->rect();
    for (auto& [w, c] : shown) {
        // Without bounded only this test is left out; cut texts and overlaps are still reported.
        if (bounded && !inside.contains(w->geometry()))
            faults.push_back(DialogLayoutName(w) + " lies outside its window");
        if (std::string cut = DialogLayoutCutText(w); !cut.empty())
            faults.push_back(DialogLayoutName(w) + ": " + cut);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            auto [a, ca] = shown[i];
            auto [b, cb] = shown[j];
            const QRect ra = a->geometry(), rb = b->geometry();
            // Controls that the template puts into a common cell may cover each other without a
            // fault.
            if (!ra.intersects(rb) || DialogLayoutCellsShared(*ca, *cb))
                continue;
            // A control placed inside a box; in a group box below its title
            // (a flat one is a heading, its title across its middle, and
            // holds nothing).
            const bool aHolds = ca->placed && cb->placed && ra.contains(rb);
            const bool bHolds = ca->placed && cb->placed && rb.contains(ra);
            if (aHolds || bHolds) {
                // When both have the same rectangle each contains the other, and a is taken as the
                // box.
                QWidget* box = aHolds ? a : b;
                QWidget* inner = aHolds ? b : a;
                // Inner lies in host coordinates and the title in those of the box, so it is
                // shifted first: with the box at (10, 20), an inner control at (15, 40) is tested
                // at (5, 20).
                auto* group = qobject_cast<QGroupBox*>(box);
                if (group && group->isFlat())
                    faults.push_back(DialogLayoutName(inner) + " lies on the heading " + DialogLayoutName(box));
                else if (group && inner->geometry().translated(-box->pos()).intersects(DialogLayoutTitleRect(group)))
                    faults.push_back(DialogLayoutName(inner) + " covers the title of " + DialogLayoutName(box));
                // Lying within a box that is no group box, or below a group's title, is no fault.
                continue;
            }
            // Reached by partial overlaps, and by full ones where either control is not placed.
            faults.push_back(DialogLayoutName(a) + " overlaps " + DialogLayoutName(b));
        }
    return faults;
}
