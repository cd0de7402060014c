/*
 * Defines the run-time class data that the class's DECLARE_DYNAMIC declares.
 */
#include "ui/framework/CZPPropertyPage.h"

IMPLEMENT_DYNAMIC(CZPPropertyPage, CPropertyPage)
