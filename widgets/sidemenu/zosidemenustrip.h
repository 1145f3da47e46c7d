// The strip at the top of the right side menu, which follows the menu's fold state. The
// widget kit only knows this base; the layer that fills the strip installs a creator at
// program start, and without one the menu leaves its top empty.
#pragma once

#include <QWidget>

#include <functional>

class ZoSideMenuStrip : public QWidget
{
    Q_OBJECT

public:
    using Creator = std::function<ZoSideMenuStrip *(QWidget *p_parent)>;

    explicit ZoSideMenuStrip(QWidget *p_parent);
    ~ZoSideMenuStrip() override;

    // Called once, right after the menu made the strip.
    virtual void activate() = 0;
    // The menu's fold state: at creation and at every fold and unfold.
    virtual void setFolded(bool p_folded) = 0;

    // An empty creator makes menus without a strip again.
    static void setCreator(const Creator &p_creator);
    // Null without a creator.
    static ZoSideMenuStrip *create(QWidget *p_parent);
};
