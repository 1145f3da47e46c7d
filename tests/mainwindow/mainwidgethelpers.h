// The main widget as the program sets it up, for the suites that drive it with real documents.
#pragma once

#include "app/zodocument.h"
#include "app/zodocumentview.h"
#include "mainwindow/zodocumentgroupview.h"
#include "mainwindow/zomainwidget.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QtTest>

#include <memory>

namespace ZoMainWidgetTest {

// A main widget in a shown 900 × 600 window whose closing it handles; null when the window
// is never exposed.
inline ZoMainWidget *showMainWidget(std::unique_ptr<ZoCustomTitlebarWindow> &p_window)
{
    p_window = std::make_unique<ZoCustomTitlebarWindow>(nullptr);
    auto *mainWidget = new ZoMainWidget(nullptr);
    p_window->setContentWidget(mainWidget);
    QObject::connect(p_window.get(), &ZoResizeableTitlebarlessWindow::sClosing, mainWidget,
                     &ZoMainWidget::onCustomTitlebarWindowWindowClosing);
    p_window->resize(900, 600);
    p_window->show();
    return QTest::qWaitForWindowExposed(p_window.get()) ? mainWidget : nullptr;
}

// Closes the window with nothing left to ask about: every open document counts as saved.
inline void closeMainWidget(std::unique_ptr<ZoCustomTitlebarWindow> &p_window, ZoMainWidget *&p_mainWidget)
{
    for (ZoDocumentGroupView *group : p_mainWidget->documentGroups())
        for (ZoDocumentView *view : group->documentViews())
            view->document()->setModified(false);
    p_window.reset();
    p_mainWidget = nullptr;
}

} // namespace ZoMainWidgetTest
