// Out of line so that the interface's type information lives in one object file.
#include "view/zopdftextselecttoolinterface.h"

ZoPDFTextSelectToolInterface::~ZoPDFTextSelectToolInterface() = default;
