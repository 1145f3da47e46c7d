// How the progress reporter gets a window with the program's title bar: the window kit
// lives in a higher layer, implements this and is handed to the reporter at start-up.
#pragma once

class QString;
class QWidget;

class ZoProgressWindowFactoryInterface
{
public:
    ZoProgressWindowFactoryInterface() = default;
    virtual ~ZoProgressWindowFactoryInterface();

    ZoProgressWindowFactoryInterface(const ZoProgressWindowFactoryInterface &) = delete;
    ZoProgressWindowFactoryInterface &operator=(const ZoProgressWindowFactoryInterface &) = delete;

    // A hidden top-level window with p_parent as parent, p_content under its title bar,
    // titled p_title, with no title-bar buttons and no resizing by its edges. The caller
    // owns it; deleting it deletes the content.
    virtual QWidget *createProgressWindow(QWidget *p_parent, QWidget *p_content, const QString &p_title) = 0;
};
