#pragma once
// Inside the widget layer only: the widget of a tab control (TabCtrl.h).

#include <QTabBar>

class TabBarWidget : public QTabBar {
public:
    explicit TabBarWidget(QWidget* parent);
    // While set, a change of the current tab is the program's and is told
    // to nobody.
    void setQuiet(bool quiet) { m_quiet = quiet; }

private:
    bool m_quiet = false;
};
