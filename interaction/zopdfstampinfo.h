// What the private prefix of a stamp's appearance records: the stamp's own size and the
// matrix that places its drawing on the page.
#pragma once

#include <QTransform>

class ZoPDFStampInfo
{
public:
    int width = 0;
    int height = 0;
    // Maps the stamp's own frame (width x height, centred on the origin) to page space;
    // only the affine part is stored.
    QTransform transform;
    // Index in the appearance text of the first character after the prefix's "cm".
    int contentStart = 0;
};
