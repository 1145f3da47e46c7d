// A command action whose submenu holds the stroke-width box: the width in a comment tool's
// quick-access menu.
#pragma once

#include "app/commands/zocommandaction.h"

#include <QVariantHash>

class QComboBox;
class ZoStrokeWidthComboBox;

class ZoCommentStrokeWidthCommandAction : public ZoCommandAction
{
    Q_OBJECT

public:
    // p_manager is the root command manager (null: bound to nothing); the creator adds the
    // action to it. The submenu, its box and the action become children of p_parent.
    ZoCommentStrokeWidthCommandAction(QWidget *p_parent, ZoCommandManager *p_manager);
    ~ZoCommentStrokeWidthCommandAction() override;

    QComboBox *widthBox() const;

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onWidthLineEditEditingFinished();
    void onWidthComboBoxCurrentIndexChanged(int p_index);

private:
    ZoStrokeWidthComboBox *widthComboBox = nullptr;
};
