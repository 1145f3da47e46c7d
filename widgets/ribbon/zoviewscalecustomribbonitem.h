// The ribbon's zoom: zoom-out and zoom-in around an editable box of percentages. It shows
// the zoom the active view publishes and sets a typed or chosen one.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QVariantHash>
#include <QWidget>

class QComboBox;
class ZoCommandManager;

class ZoViewScaleCustomRibbonItem : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    // p_manager is the root command manager (not null); p_premade, when given, holds the
    // actions made ahead by premakeActions.
    ZoViewScaleCustomRibbonItem(QWidget *p_parent, ZoCommandManager *p_manager, QObject *p_premade = nullptr);
    // Makes the item's catalogue actions ahead under p_holder (see
    // premakeCatalogueCommandAction), for an item made later with p_holder as its p_premade.
    static void premakeActions(QWidget *p_holder, ZoCommandManager *p_manager);
    ~ZoViewScaleCustomRibbonItem() override;

    void sizeChanged(int, int) override {}
    QWidget *widget() override { return this; }

    QComboBox *zoomBox() const { return zoomComboBox; }

    // A factor as the box shows it: percent with two decimals at most, a comma for the
    // point ("66,70%").
    static QString percentText(double p_factor);

public slots:
    void onViewScaleToXCommandActionCustomDataApplied(QVariantHash p_data);
    void onZoomLineEditEditingFinished();
    void onZoomComboBoxCurrentIndexChanged(int p_index);

private:
    void applyTypedZoom();

    QComboBox *zoomComboBox = nullptr;
    // The zoom last shown from the view; -1 before any.
    double shownFactor = -1.0;
};
