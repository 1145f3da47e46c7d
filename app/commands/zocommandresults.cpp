// Out-of-line destructor: one home for the type information the commands' casts use.
#include "app/commands/zocommandresults.h"

ZoCommandResults::~ZoCommandResults() = default;
