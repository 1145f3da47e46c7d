// Out-of-line destructor: gives the class one home for its type information, which the
// dynamic casts of every command rely on across libraries.
#include "app/commands/zocommandcontext.h"

ZoCommandContext::~ZoCommandContext() = default;
