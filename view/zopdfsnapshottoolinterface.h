// What the save-snapshot command uses of the snapshot tools, which are made above the view
// layer: the image of the tool's last snapshot.
#pragma once

#include <QImage>

class ZoPDFSnapshotToolInterface
{
public:
    virtual ~ZoPDFSnapshotToolInterface();

    // Null before the first snapshot.
    virtual QImage lastSnapshotImage() const = 0;
};
