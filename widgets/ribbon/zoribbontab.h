// One ribbon page: a row of groups that shrink and fold as the page gets narrower and
// come back as it gets wider.
#pragma once

#include <QList>
#include <QWidget>

class ZoRibbonCategory;
class ZoRibbonTabButton;

class ZoRibbonTab : public QWidget
{
    Q_OBJECT

public:
    ZoRibbonTab(QWidget *p_parent, const QString &p_name);
    ~ZoRibbonTab() override;

    ZoRibbonTabButton *tabButton = nullptr;

    bool addCategory(const QString &p_name, const QString &p_label);
    bool insertCategory(int p_index, const QString &p_name, const QString &p_label);
    ZoRibbonCategory *category(const QString &p_name) const;
    // In the order they were created.
    QList<ZoRibbonCategory *> categories() const;

    void fitToWidth(int p_width);
    void adaptToWidth(int p_newWidth, int p_oldWidth);

private:
    void shrinkTo(int p_limit);
    void growTo(int p_limit);
};
