// The dash-pattern button that reports the chosen pattern with a signal instead of running
// a command.
#pragma once

#include "widgets/ribbon/zocommentstrokedashpatternitemdelegate.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class ZoMenu;

class ZoStrokeDashPatternPickMenuWOCRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    ZoStrokeDashPatternPickMenuWOCRibbonToolButton(QWidget *p_parent, const QString &p_iconPath, const QString &p_text,
                                                   const QVector<float> &p_pattern);
    ~ZoStrokeDashPatternPickMenuWOCRibbonToolButton() override;

    QVector<float> pattern() const { return dashPattern; }
    ZoMenu *patternMenu() const { return menu; }
    QListWidget *patternList() const { return patternListWidget; }
    QPushButton *customButton() const { return customPushButton; }

    // An empty text is a solid line; unreadable text leaves the pattern.
    void setDashPatternText(const QString &p_text);
    void updateCurrentItem();
    // A typed pattern as the "Custom" button takes it after its box: the pattern changes when
    // the text is readable, and is reported in either case.
    void enterTypedPattern(const QString &p_typed);

signals:
    void sDashPatternChanged(QVector<float> p_dashPattern);

public slots:
    void onCustomButtomClicked();
    void onPatternListWidgetCurrentItemChanged(QListWidgetItem *p_current, QListWidgetItem *p_previous);

private:
    QVector<float> dashPattern;
    ZoMenu *menu = nullptr;
    QListWidget *patternListWidget = nullptr;
    ZoCommentStrokeDashPatternItemDelegate delegate;
    QPushButton *customPushButton = nullptr;
};
