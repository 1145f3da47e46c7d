// A stroke-width item that reports the width through its own signal instead of running a
// command.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QWidget>

class QComboBox;
class ZoStrokeWidthComboBox;

class ZoStrokeWidthWOCCustomRibbonItem : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    // p_strokeWidth stands in for unreadable input and is shown at the start.
    ZoStrokeWidthWOCCustomRibbonItem(QWidget *p_parent, double p_strokeWidth);
    ~ZoStrokeWidthWOCCustomRibbonItem() override;

    void sizeChanged(int, int) override {}
    QWidget *widget() override { return this; }

    QComboBox *widthBox() const;
    double fallbackWidth() const { return strokeWidth; }

signals:
    void sStrokeWidthChanged(double p_newWidth);

public slots:
    void onWidthLineEditEditingFinished();
    void onWidthComboBoxCurrentIndexChanged(int p_index);

private:
    void enterWidth();

    ZoStrokeWidthComboBox *widthComboBox = nullptr;
    double strokeWidth;
};
