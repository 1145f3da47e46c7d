// One ribbon page: a row of groups that shrink and fold as the page gets narrower and
// come back as it gets wider. Its groups may be made late, by a builder: the first time the
// page is brought to the front or its groups are asked for.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class ZoRibbonCategory;
class ZoRibbonTabButton;

class ZoRibbonTab : public QWidget
{
    Q_OBJECT

public:
    ZoRibbonTab(QWidget *p_parent, const QString &p_name);
    ~ZoRibbonTab() override;

    ZoRibbonTabButton *tabButton = nullptr;

    // p_builder adds the groups and their items, with this page as their parent's parent (so
    // they are styled once, in place); it runs once, from buildContent.
    using ContentBuilder = std::function<void(ZoRibbonTab *p_tab)>;
    void setContentBuilder(const ContentBuilder &p_builder);
    bool isContentPending() const { return bool(builder); }
    // Runs a waiting builder; the ribbon calls it before it shows the page.
    void buildContent();

    bool addCategory(const QString &p_name, const QString &p_label);
    bool insertCategory(int p_index, const QString &p_name, const QString &p_label);
    // These two make the groups first when a builder is waiting.
    ZoRibbonCategory *category(const QString &p_name) const;
    // In the order they were created.
    QList<ZoRibbonCategory *> categories() const;

    void fitToWidth(int p_width);
    void adaptToWidth(int p_newWidth, int p_oldWidth);

private:
    void shrinkTo(int p_limit);
    void growTo(int p_limit);

    ContentBuilder builder;
};
