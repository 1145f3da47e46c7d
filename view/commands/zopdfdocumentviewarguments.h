// The record that names the document view a document command acts on, for the commands
// whose variant takes the view from their arguments (print 701, save 204 to 206). The
// single view runs them with its own document view, so that an action of a document in a
// background tab never prints or saves the document in front. The commands' own records
// derive from this one.
#pragma once

#include "app/commands/zocommandarguments.h"

class ZoPDFDocumentView;

class ZoPDFDocumentViewArguments : public ZoCommandArguments
{
public:
    ZoPDFDocumentView *documentView = nullptr;
};
