// The side-menu strip's installed creator.
#include "widgets/sidemenu/zosidemenustrip.h"

namespace {

// Keeps one creator for the whole program, built on first use so that it can be installed even
// during static initialisation; create calls it, or returns null while it is empty.
ZoSideMenuStrip::Creator &installedCreator()
{
    static ZoSideMenuStrip::Creator creator;
    return creator;
}

} // namespace

ZoSideMenuStrip::ZoSideMenuStrip(QWidget *p_parent) : QWidget(p_parent)
{
}

ZoSideMenuStrip::~ZoSideMenuStrip() = default;

void ZoSideMenuStrip::setCreator(const Creator &p_creator)
{
    installedCreator() = p_creator;
}

ZoSideMenuStrip *ZoSideMenuStrip::create(QWidget *p_parent)
{
    const Creator &creator = installedCreator();
    return creator ? creator(p_parent) : nullptr;
}
