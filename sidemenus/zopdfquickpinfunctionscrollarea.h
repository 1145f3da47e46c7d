// The scroll area of the quick access panel's pinned list: as tall as its entries want
// (28 pixels each), at least one entry high while there is one, nothing while empty.
#pragma once

#include <QScrollArea>

class ZoPDFQuickPinFunctionScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ZoPDFQuickPinFunctionScrollArea(QWidget *p_parent);
    ~ZoPDFQuickPinFunctionScrollArea() override;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    int entryCount() const;
};
