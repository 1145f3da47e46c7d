// The application menu.
#include "mainwindow/zomainmenu.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zofilepath.h"
#include "app/zoiconloader.h"
#include "app/zolengthunit.h"
#include "app/zosettings.h"
#include "app/zotextutils.h"
#include "app/zotooltip.h"
#include "dialogs/zolandingpagewidget.h"
#include "engine/fpdf_formfill.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdate.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zoribboncommandactions.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QMutexLocker>
#include <QToolButton>

namespace {

// Room for the entry's text in the recent documents pane.
constexpr int recentEntryWidth = 290;

// Builds one table row whose empty first cell indents it below the section titles. Label and value
// are escaped here, so callers pass plain text: a title of "<b>" shows as typed. An empty value
// becomes "---".
QString sheetRow(const QString &p_label, const QString &p_value, bool p_wrapping)
{
    const QString value = p_value.isEmpty() ? QStringLiteral("---") : p_value.toHtmlEscaped();
    if (p_wrapping)
        return QStringLiteral("<tr><td></td><td>%1:</td><td style=\"word-wrap: break-word\">%2</td></tr>")
            .arg(p_label.toHtmlEscaped(), value);
    // Both texts go into one arg call, which replaces the markers in a single pass. With chained
    // calls, a "%2" inside the first text would be taken for a marker.
    return QStringLiteral("<tr><td></td><td>%1:</td><td>%2</td></tr>").arg(p_label.toHtmlEscaped(), value);
}

// Spans the three columns that sheetRow fills; a change in the number of cells there has to be
// made here as well.
QString sheetTitle(const QString &p_title)
{
    return QStringLiteral("<tr><td colspan=\"3\">%1:</td></tr>").arg(p_title.toHtmlEscaped());
}

QString commaNumber(double p_value)
{
    return commaNumberText(p_value, 4);
}

// A date that cannot be parsed is shown as the document holds it, so the information is not lost.
QString sheetDate(const QString &p_text)
{
    QDateTime date;
    if (parsePdfDate(p_text, &date))
        return date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return p_text;
}

// Placeholder for an empty submenu. It is disabled so that it cannot be chosen, and it belongs to
// the menu, whose next clear() deletes it.
QAction *noneEntry(QMenu *p_menu, const QString &p_tooltip)
{
    QAction *none = p_menu->addAction(ZoMainMenu::tr("--- None ---"));
    none->setEnabled(false);
    none->setProperty("use_fixed_height", 32);
    none->setToolTip(p_tooltip);
    return none;
}

} // namespace

// Without a main widget there is no command manager to take actions from, so the constructor stops
// before making submenus, connections or entries.
ZoMainMenu::ZoMainMenu(QWidget *p_parent, ZoMainWidget *p_mainWidget)
    : ZoRibbonMainMenu(p_parent), mainWidget(p_mainWidget)
{
    if (!mainWidget)
        return;
    recentlyMenu = new ZoMenu(this);
    defaultSubMenu = new ZoMenu(this);
    setDefaultMenu(defaultSubMenu);
    // Both submenus are filled anew each time they open, so nothing has to update them when the
    // recent files or the active document change.
    connect(recentlyMenu, &QMenu::aboutToShow, this, &ZoMainMenu::onRecentlyMenuAboutToShow);
    connect(defaultSubMenu, &QMenu::aboutToShow, this, &ZoMainMenu::onDefaultSubMenuAboutToShow);

    const QString category = tr("File");
    // Adds catalogue commands in the order of the list. The calls below are split where the recent
    // documents entry and the separators belong between them.
    auto entries = [this, &category](std::initializer_list<ZoCommandId> p_ids) {
        for (ZoCommandId id : p_ids) {
            ZoCommandAction *action = createCatalogueCommandAction(mainWidget->commandManager(), id, category);
            // Makes this menu the owner, so the action is deleted with it.
            action->setParent(this);
            addMenuAction(action);
        }
    };
    entries({ZoCommandIds::NewDocumentWithDialog, ZoCommandIds::OpenDocumentsWithDialog});

    recentlyAction = new QAction(loadIcon(QStringLiteral(":img/mainmenu/recently.svg")), tr("Recently"), this);
    recentlyAction->setToolTip(QStringLiteral("Recently used documents"));
    recentlyAction->setMenu(recentlyMenu);
    addMenuAction(recentlyAction);

    entries({ZoCommandIds::SaveActive, ZoCommandIds::SaveActiveAs, ZoCommandIds::PrintActive,
             ZoCommandIds::CloseCurrentTab});
    addMenuSeparator();
    entries({ZoCommandIds::EditSettings});
    addMenuSeparator();
    entries({ZoCommandIds::Quit});
}

ZoMainMenu::~ZoMainMenu() = default;

void ZoMainMenu::preselectRecentlyMenu()
{
    setInitialAction(recentlyAction);
}

// Rebuilds the list from the application's recent files. clear() also deletes the actions made for
// the previous showing, so no pointer to them may be kept between showings.
void ZoMainMenu::onRecentlyMenuAboutToShow()
{
    recentlyMenu->clear();
    QAction *headline = recentlyMenu->addAction(tr("Recently used documents:"));
    headline->setProperty("custom_type", QStringLiteral("headline"));
    recentlyMenu->addSeparator();

    // The application reads the stored list, whichever form it has (a path may hold a "|").
    QStringList paths;
    if (ZoApplication *app = ZoApplication::instance())
        paths = app->recentFiles();
    // Taken from a temporary tool button, as a style sheet or platform may give tool buttons a
    // font other than the application's, and the widths below are measured with it.
    const QFont font = QToolButton().font();
    int number = 0;
    for (const QString &path : qAsConst(paths)) {
        ++number;
        // The number is measured apart from the path and its width taken off the room available,
        // so shortening never eats it. If "1. " were 15 pixels wide, the path would get 290 - 15 =
        // 275.
        const QString prefix = QStringLiteral("%1. ").arg(number);
        // The start of a long path goes, so that the file name stays readable.
        const QString text = prefix + elideText(recentEntryWidth - QFontMetrics(font).horizontalAdvance(prefix), font,
                                                true, path, QString(), ZoElideLeft);
        QAction *action = recentlyMenu->addAction(loadIcon(QStringLiteral(":img/mainmenu/recent_document.svg")), text);
        action->setIconText(text);
        action->setProperty("custom_icon_size", QSize(17, 17));
        action->setProperty("use_fixed_height", 21);
        action->setToolTip(plainTextToolTip(path));
        // The handler needs the whole path, which the numbered and shortened text no longer gives.
        action->setData(path);
        connect(action, &QAction::triggered, this, &ZoMainMenu::onRecentlyMenuActionTriggered);
    }
    // An empty list ends here with the placeholder and without "Delete all", which would have
    // nothing to delete.
    if (paths.isEmpty()) {
        noneEntry(recentlyMenu, tr("The list of recently used files is empty."));
        return;
    }
    recentlyMenu->addSeparator();
    QAction *deleteAll = recentlyMenu->addAction(tr("Delete all"));
    deleteAll->setToolTip(tr("Delete all recently used file entries from list."));
    connect(deleteAll, &QAction::triggered, this, &ZoMainMenu::onRecentlyMenuDeleteAllActionTriggered);
}

// One slot serves all the entries and tells them apart by sender(), so it does nothing when called
// directly instead of through a signal.
void ZoMainMenu::onRecentlyMenuActionTriggered()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        openRecentFile(action->data().toString());
}

// Opens the file through the same command as other documents and offers to remove the entry only
// when that fails. The entry stays unless the user answers yes.
void ZoMainMenu::openRecentFile(const QString &p_path)
{
    if (!mainWidget || p_path.isEmpty())
        return;
    ZoOpenPDFDocumentsArguments arguments;
    arguments.filePaths = QStringList{p_path};
    ZoOpenPDFDocumentsCommand::Results results;
    // A result of 0 is success. For anything else, the results object tells a cancelled password
    // question from a real failure.
    if (mainWidget->commandManager()->executeCommand(ZoCommandIds::OpenDocuments, &arguments, &results) == 0)
        return;
    // A password question the user cancelled is no failure of the file: its entry stays, and
    // removing it is not offered.
    if (results.cancelledPaths.contains(p_path))
        return;
    const int answer = execMessageBox(mainWidget->window(), QString(),
                                      tr("Open recently used file failed.\nDo you want to remove the entry from list?"),
                                      ZoMessageBoxYes | ZoMessageBoxNo, ZoMessageBoxQuestion);
    if (answer != ZoMessageBoxYes)
        return;
    if (ZoApplication *app = ZoApplication::instance())
        app->removeRecentFile(p_path);
    // The landing page shows a list of its own and must be told; this menu reads the stored list
    // again when it next opens.
    refreshLandingPageRecentFiles();
}

// Clears the list at once, without a question.
void ZoMainMenu::onRecentlyMenuDeleteAllActionTriggered()
{
    if (ZoApplication *app = ZoApplication::instance())
        app->clearRecentFiles();
    refreshLandingPageRecentFiles();
}

void ZoMainMenu::refreshLandingPageRecentFiles()
{
    if (mainWidget && mainWidget->landingPage())
        mainWidget->landingPage()->updateRecentFilesList();
}

// Shows a sheet of facts on the active document. The whole sheet is a single action whose text is
// an HTML table, put together below row by row.
void ZoMainMenu::onDefaultSubMenuAboutToShow()
{
    defaultSubMenu->clear();
    QAction *headline = defaultSubMenu->addAction(tr("Current document:"));
    headline->setProperty("custom_type", QStringLiteral("headline"));
    defaultSubMenu->addSeparator();

    // Either step may give null: no PDF view is active, or the view has no document. Both end in
    // the placeholder.
    ZoPDFDocumentView *view = mainWidget ? mainWidget->activePDFDocumentView() : nullptr;
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    if (!document) {
        noneEntry(defaultSubMenu, tr("There is no opened document at the moment."));
        return;
    }

    QString folder, baseName, extension;
    splitFilePath(document->currentPath(), folder, baseName, extension);

    QString pageSize;
    double width = 0.0, height = 0.0;
    // Only the first page is measured. When that fails, pageSize stays empty and its row shows
    // "---".
    if (document->pageSize(0, &width, &height)) {
        int unit = ZoLengthUnitCentimetre;
        if (ZoApplication *app = ZoApplication::instance())
            if (ZoSettings *settings = app->settings())
                unit = settings->value(QStringLiteral("measure/unit")).toInt();
        // The setting is checked before it is used as a unit: a stored -1, or a value equal to
        // ZoLengthUnitCount, falls back to centimetres.
        if (unit < 0 || unit >= ZoLengthUnitCount)
            unit = ZoLengthUnitCentimetre;
        const QString unitName = lengthUnitName(unit);
        pageSize = QStringLiteral("%1 %2 x %3 %4")
                       .arg(commaNumber(convertLength(width, ZoLengthUnitPoint, unit)), unitName,
                            commaNumber(convertLength(height, ZoLengthUnitPoint, unit)), unitName);
    }

    // Stays at this value when there is no engine document, so the sheet then says "no".
    int formType = FORMTYPE_NONE;
    {
        ZoPDFLibrary *library = ZoPDFLibrary::instance();
        // This is a direct engine call, so it takes the engine's mutex itself. The enclosing block
        // releases the lock before the rest of the sheet is built. QMutexLocker accepts a null
        // mutex and then locks nothing.
        QMutexLocker locker(library ? library->engineMutex() : nullptr);
        if (document->engineDocument())
            formType = FPDF_GetFormType(document->engineDocument());
    }
    QString forms = tr("no");
    if (formType == FORMTYPE_ACRO_FORM)
        forms = tr("yes (Acroform)");
    else if (formType == FORMTYPE_XFA_FULL || formType == FORMTYPE_XFA_FOREGROUND)
        forms = tr("yes (XFA)");

    QString html = QStringLiteral("<table width=\"320\"><tr></tr>");
    html += sheetTitle(tr("General"));
    html += sheetRow(tr("File"), view->caption(false, false, false), false);
    html += sheetRow(tr("Directory"), QDir::toNativeSeparators(folder), true);
    html += sheetRow(tr("Read only"), document->isWriteProtected() ? tr("yes") : tr("no"), false);
    html += sheetRow(tr("Count pages"), QString::number(document->pageCount()), false);
    html += sheetRow(tr("Page size"), pageSize, false);
    html += sheetRow(tr("Form fields"), forms, false);
    html += QStringLiteral("<tr></tr>");
    html += sheetTitle(tr("Meta data"));
    // The position of a label is the index handed to metaText, so the order must not change and
    // the loop's bound must match the array. QT_TR_NOOP marks the words for the translation tools,
    // which cannot see them in tr(metaLabels[index]).
    const char *metaLabels[] = {QT_TR_NOOP("Title"), QT_TR_NOOP("Author"), QT_TR_NOOP("Subject"),
                                QT_TR_NOOP("Keywords"), QT_TR_NOOP("Creator")};
    for (int index = 0; index < 5; ++index)
        html += sheetRow(tr(metaLabels[index]), document->metaText(index), true);
    // The two dates are read by their own indexes outside the loop because they pass through
    // sheetDate first.
    html += sheetRow(tr("Created"), sheetDate(document->metaText(6)), true);
    html += sheetRow(tr("Modified"), sheetDate(document->metaText(7)), true);
    html += QStringLiteral("<tr></tr>");
    html += sheetTitle(tr("Security"));
    html += sheetRow(tr("Mode"), document->password().isEmpty() ? tr("No protection") : tr("Password protection"),
                     false);
    html += QStringLiteral("<tr></tr></table>");

    // The text is interpreted as markup, which is why the document's values had to be escaped on
    // their way in.
    QAction *sheet = defaultSubMenu->addAction(html);
    sheet->setProperty("custom_type", QStringLiteral("label"));
    sheet->setProperty("custom_label_word_wrap", true);
    sheet->setProperty("custom_label_allow_url_event", true);
}

// Reacts to one link name and ignores all others. The command goes to the manager of the active
// view, not to the main widget's, so it applies to the document shown; without an active PDF view
// nothing happens.
void ZoMainMenu::onSubmenuCustomLabelLinkActivated(QString p_linkUrl)
{
    if (p_linkUrl != QLatin1String("edit-planned-security") || !mainWidget)
        return;
    if (ZoPDFDocumentView *view = mainWidget->activePDFDocumentView())
        view->commandManager()->executeCommand(ZoCommandIds::EditSecurityLink);
}
