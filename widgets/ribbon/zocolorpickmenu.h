// The colour popup of the comment colours: "Automatic" and "None" where the command allows
// them, the standard colours, the custom colours and "More colors". Every pick is reported;
// the items that hold the menu turn it into the command's colour and colour type.
#pragma once

#include "widgets/misc/zomenu.h"

#include <QColor>
#include <QMetaType>
#include <QVariantHash>
#include <QVector>

class QAction;
class QPushButton;

// The kind of a pick.
enum ZoColorPickMenuPickType : int
{
    ZoColorPickMenuPickAutomatic = 0,
    ZoColorPickMenuPickNone = 1,
    ZoColorPickMenuPickColor = 2
};
Q_DECLARE_METATYPE(ZoColorPickMenuPickType)

class ZoColorPickMenu : public ZoMenu
{
    Q_OBJECT

public:
    // The grids' sizes: the colour dialog's 48 standard and 16 custom colours.
    static constexpr int StandardRows = 6;
    static constexpr int CustomRows = 2;
    static constexpr int Columns = 8;

    explicit ZoColorPickMenu(QWidget *p_parent);
    ~ZoColorPickMenu() override;

    // Hidden entries are disabled too, so that no key reaches them.
    void setAutomaticVisible(bool p_on);
    void setNoneVisible(bool p_on);
    // Only a visible entry takes a check; checking one unchecks the other.
    void setAutomaticChecked(bool p_on);
    void setNoneChecked(bool p_on);
    bool isNoneChecked() const;

    // No signal.
    void setColor(const QColor &p_color);
    QColor color() const { return current; }

    // A command's custom data: which entries show ("color_possible_types"), which is
    // checked ("color_type") and the colour ("color"), each only when present with its
    // own type.
    void applyCustomData(const QVariantHash &p_data);

    // The colour type a pick stands for, and the custom data a pick gives the command:
    // exactly "color" and "color_type".
    static int colorTypeOf(ZoColorPickMenuPickType p_pickType);
    static QVariantHash pickData(ZoColorPickMenuPickType p_pickType, const QColor &p_color);

    QAction *automaticEntry() const { return automaticAction; }
    QAction *noneEntry() const { return noneAction; }
    QAction *moreColorsEntry() const { return moreColorsAction; }
    // Null outside the grid.
    QPushButton *standardColorButton(int p_row, int p_column) const;
    QPushButton *customColorButton(int p_row, int p_column) const;

signals:
    void sColorPicked(ZoColorPickMenuPickType p_pickType, QColor p_color);

public slots:
    void onAutomaticActionTriggered();
    void onNoneActionTriggered();
    void onColorButtonClicked();
    void onMoreColorsActionTriggered();

private:
    QPushButton *colorButton(QWidget *p_parent, const QColor &p_color);

    QAction *automaticAction = nullptr;
    QAction *noneAction = nullptr;
    QAction *moreColorsAction = nullptr;
    QColor current = Qt::white;
    QVector<QPushButton *> standardButtons;
    QVector<QPushButton *> customButtons;
};
