#include "ui/WidgetEventFilter.h"

#include <utility>

TWidgetEventFilter::TWidgetEventFilter(QObject& watched, std::function<bool(QEvent* event)> take)
    : take_(std::move(take))
{
    watched.installEventFilter(this);
}

bool TWidgetEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    (void)watched;  // installed on one widget only
    return take_(event);
}
