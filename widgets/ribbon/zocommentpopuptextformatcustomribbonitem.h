// The ribbon's text-format item for a comment pop-up being edited: font, size, the four
// text styles and the text colour, each bound to its command. What the commands publish
// is shown without running them again; only the user's own choices run a command.
#pragma once

#include "widgets/ribbon/zoribbonitem.h"

#include <QVariantHash>
#include <QWidget>

class QComboBox;
class QFont;
class QFontComboBox;
class ZoCommandManager;

class ZoCommentPopupTextFormatCustomRibbonItem : public QWidget, public ZoRibbonItem
{
    Q_OBJECT

public:
    // p_manager is the root command manager (null: controls bound to nothing).
    ZoCommentPopupTextFormatCustomRibbonItem(QWidget *p_parent, ZoCommandManager *p_manager);
    ~ZoCommentPopupTextFormatCustomRibbonItem() override;

    QWidget *widget() override { return this; }
    void sizeChanged(int p_oldSize, int p_newSize) override;

    QFontComboBox *fontBox() const { return fontComboBox; }
    QComboBox *sizeBox() const { return sizeComboBox; }

    // A size as the field shows it: two decimals at most, a comma ("10,50", "12"); "10"
    // for a size that is not above 0.
    static QString sizeText(double p_points);

public slots:
    void onFontChanged(const QFont &p_font);
    // The size field's text as the user left it (Return, focus out, an entry chosen).
    void onSizeEntered();
    void onCommandActionChanged();
    void onCommandActionCustomDataApplied(QVariantHash p_data);

private:
    QFontComboBox *fontComboBox = nullptr;
    QComboBox *sizeComboBox = nullptr;
    // The size the field shows, as published or as last entered.
    double shownSize = 0.0;
};
