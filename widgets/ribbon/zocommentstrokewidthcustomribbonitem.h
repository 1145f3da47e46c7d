// The ribbon's stroke width of comments: the width icon and an editable box of widths. It
// shows the width the stroke-width command publishes and runs the command with a chosen or
// typed one; the whole item greys out while the command is disabled.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QVariantHash>
#include <QWidget>

class QComboBox;
class ZoCommandManager;
class ZoStrokeWidthComboBox;

class ZoCommentStrokeWidthCustomRibbonItem : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    // p_manager is the root command manager (null: an item bound to nothing).
    ZoCommentStrokeWidthCustomRibbonItem(QWidget *p_parent, ZoCommandManager *p_manager);
    ~ZoCommentStrokeWidthCustomRibbonItem() override;

    void sizeChanged(int, int) override {}
    QWidget *widget() override { return this; }

    QComboBox *widthBox() const;

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onCommandActionChanged();
    void onWidthLineEditEditingFinished();
    void onWidthComboBoxCurrentIndexChanged(int p_index);

private:
    ZoStrokeWidthComboBox *widthComboBox = nullptr;
};
