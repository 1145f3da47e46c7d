// Fixtures of the document-tab suites: a document view of another kind than PDF whose
// caption the test sets and which remembers full-screen calls, and tab inspection.
#pragma once

#include "app/zodocument.h"
#include "app/zodocumentview.h"
#include "mainwindow/zodocumentgroupview.h"
#include "mainwindow/zodocumenttabbar.h"
#include "mainwindow/zodocumenttabbutton.h"

#include <QStringList>

namespace ZoDocTabTest {

// No Q_OBJECT: the helper header is not among the sources the meta-object compiler sees.
class PlainDocumentView : public ZoDocumentView
{
public:
    PlainDocumentView(const QString &p_name, ZoCommandManager *p_manager, const QString &p_path = QString())
        : ZoDocumentView(nullptr, new ZoDocument(), p_manager), name(p_name), path(p_path)
    {
        setObjectName(p_name);
    }

    QString caption(bool p_fullPath, bool p_markModified, bool p_markReadOnly) const override
    {
        Q_UNUSED(p_markReadOnly);
        QString text = (p_fullPath && !path.isEmpty()) ? path : name;
        if (p_markModified && document()->isModified())
            text += QStringLiteral("*");
        return text;
    }

    void setFullScreenMode(bool p_on) override { fullScreenCalls.append(p_on); }

    QString name;
    QString path;
    QList<bool> fullScreenCalls;
};

// The names of a bar's tabs in tab order.
inline QStringList tabNames(const ZoDocumentTabBar *p_bar)
{
    QStringList names;
    for (ZoDocumentTabButton *button : p_bar->tabs())
        names.append(button->text(false));
    return names;
}

inline QString activeName(const ZoDocumentTabBar *p_bar)
{
    ZoDocumentTabButton *active = p_bar->activeTab();
    return active ? active->text(false) : QString();
}

inline QString viewName(const QObject *p_view)
{
    return p_view ? p_view->objectName() : QStringLiteral("(none)");
}

} // namespace ZoDocTabTest
