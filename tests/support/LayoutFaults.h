#pragma once
// What is wrong with the layout of a window made from a dialog template:
// a control outside its window, two controls overlapping where the template
// does not stack them (cells of the grid they share, or a control placed
// inside a box), a control covering the title of the group box it lies in,
// a text cut by its control.

#include "platform/ui/Resources.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

// The controls of a window made from a template, with the template entry of
// each (the window's first children, in template order).
std::vector<std::pair<QWidget*, const ControlTemplate*>> DialogLayoutControls(QWidget* host, const DialogTemplate& t);
// The faults of the layout of a window made from a template; with bounded
// false a control may lie outside the window.
std::vector<std::string> DialogLayoutFaults(QWidget* host, const DialogTemplate& t, bool bounded = true);
// The class and object name of a control, for messages.
std::string DialogLayoutName(const QWidget* w);
