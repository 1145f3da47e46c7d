// Out of line so that the interface's type information lives in one object file.
#include "view/zopdfsnapshottoolinterface.h"

ZoPDFSnapshotToolInterface::~ZoPDFSnapshotToolInterface() = default;
