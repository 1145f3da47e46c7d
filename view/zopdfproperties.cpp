// Properties base.
#include "view/zopdfproperties.h"

// Holds a kind fixed at construction and passes each emitEdited call straight on as sEdited.
ZoPDFProperties::ZoPDFProperties(int p_kind, QObject *p_parent) : QObject(p_parent), propertiesKind(p_kind) {}

ZoPDFProperties::~ZoPDFProperties() = default;

void ZoPDFProperties::emitEdited(const ZoPDFPropertiesEditedInfos *p_infos)
{
    emit sEdited(p_infos);
}
