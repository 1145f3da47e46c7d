// The advert scheduler.
#include "dialogs/zoadvertising.h"

ZoAdvertising::ZoAdvertising() : QObject(nullptr)
{
}

ZoAdvertising::~ZoAdvertising() = default;
