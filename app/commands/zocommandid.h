// The type by which commands are registered, looked up and bound to actions.
#pragma once

#include <QtGlobal>

// Ids are only ever compared for equality; a family of related commands takes a base id
// plus a variant.
using ZoCommandId = qint32;
