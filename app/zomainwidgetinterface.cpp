// What the application core asks of the main window's content widget.
#include "app/zomainwidgetinterface.h"

ZoMainWidgetInterface::~ZoMainWidgetInterface() = default;
