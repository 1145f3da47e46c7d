// Out of line, so that the type information lives in one library.
#include "pdf/zoreportextrainfos.h"

ZoReportExtraInfos::~ZoReportExtraInfos() = default;
