// What the new-document dialog's tests share: finding the dialog while it is shown.
#pragma once

#include "dialogs/zopdfnewdocumentpagesdialog.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QWidget>

namespace ZoNewDocumentTest {

// The new-document dialog of the shown window that holds one; null when none is shown.
inline ZoPDFNewDocumentPagesDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ZoCustomTitlebarWindow *>(widget);
        if (window && window->isVisible())
            if (auto *dialog = qobject_cast<ZoPDFNewDocumentPagesDialog *>(window->contentWidget()))
                return dialog;
    }
    return nullptr;
}

} // namespace ZoNewDocumentTest
