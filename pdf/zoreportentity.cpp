// Out of line, so that the type information lives in one library.
#include "pdf/zoreportentity.h"

ZoReportEntity::~ZoReportEntity() = default;
