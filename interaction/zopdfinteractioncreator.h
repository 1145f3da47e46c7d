// What this layer makes for every document view: its tools (plain tools for the ids whose
// tools are not built yet), their comment formatting and its interaction manager. The program
// installs it into the view layer's interaction factory at start.
#pragma once

#include "view/zopdftool.h"

#include <QList>

class ZoPDFDocumentView;

class ZoPDFInteractionCreator
{
public:
    static void install();
    // One tool for every id that has an activation command, in ascending id order.
    static QList<ZoPDFTool *> createTools(ZoPDFDocumentView *p_documentView);
};
