// What the save commands that take their document from their arguments (204 to 206) are
// given: the view whose document is saved and, for 205, the target file. Declared down
// here beside the view record it extends, so that the closing question of the main
// widget and the single view's save action build the same record.
#pragma once

#include "view/commands/zopdfdocumentviewarguments.h"

#include <QString>

class ZoSavePDFDocumentArguments : public ZoPDFDocumentViewArguments
{
public:
    QString filePath;
};
