// The main window's ribbon with a document open, on a real X server: each tab in turn with
// every button drawn and every group captioned, the page-number and zoom items following
// the view, and the application menu open on the recent documents and on the sheet about
// the current document.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "app/zosettings.h"
#include "mainwindow/zomainmenu.h"
#include "mainwindow/zomainwidget.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zopagenrcustomribbonitem.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonmainmenubutton.h"
#include "widgets/ribbon/zoribbonmainmenuheadline.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"
#include "widgets/ribbon/zoviewscalecustomribbonitem.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

// Drives one live window through a fixed series of checks. The window, its main widget and an open
// two-page document are set up once and shared by all the test slots, which Qt Test runs in the
// order they are declared. The drawing checks pair two sources: they ask the widgets for their
// state and position, then count dark pixels at that position in a screen grab. What one slot
// leaves behind is what the next one starts with, so a slot that changes the page, the zoom or the
// checked tool affects those after it.
constexpr ZoCommandId OpenCommand = ZoCommandIds::OpenDocuments;
constexpr ZoCommandId HandTool = ZoCommandIds::ToolHand;
constexpr ZoCommandId JumpToPage = ZoCommandIds::JumpToPage;
constexpr ZoCommandId RotateRight = ZoCommandIds::RotateClockwise;

// Dark enough to be an icon's line or a letter, not the ribbon's light background.
// A greyed item is drawn paler: its marks are whatever stands out from the light
// background at all.
int markPixels(const QImage &p_image, const QRect &p_rect, int p_threshold = 170)
{
    int count = 0;
    // Clipping keeps pixel() inside the image when a widget reaches past the screen edge. A
    // rectangle wholly outside gives an empty area, so the loops don't run and the count is 0,
    // which fails the callers' minimums. The threshold itself is excluded: at 170, grey 169 counts
    // and 170 does not.
    const QRect area = p_rect.intersected(p_image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(p_image.pixel(x, y)) < p_threshold ? 1 : 0;
    return count;
}

} // namespace

// Holds the fixture for the whole run. The temporary directory is declared before the window and
// so is destroyed after it, which keeps the PDF on disk for as long as the window exists.
class TstZoRibbonTabShots : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    // Handed to the window in initTestCase and not deleted by this class; don't use it once
    // cleanupTestCase has reset the window.
    ZoMainWidget *mainWidget = nullptr;

    // Writes the PDF on the first call and returns the same path afterwards, so the recent
    // documents list can name the very file that is open. Later checks depend on its name, on its
    // two pages and on no author being given to the builder.
    QString twoPages()
    {
        const QString path = dir.filePath(QStringLiteral("two pages.pdf"));
        if (!QFileInfo::exists(path)) {
            ZoTestPdfBuilder builder;
            builder.addPage("/MediaBox [0 0 595 842]", "0 0.6 0 rg 0 0 595 842 re f");
            builder.addPage("/MediaBox [0 0 595 842]", "0.8 0 0 rg 0 0 595 842 re f");
            ZoTest::writeFile(path, builder.build());
        }
        return path;
    }

    // Gives null while no PDF view is active, which lets initTestCase poll it until the document
    // has opened. The later slots use the result unchecked and rely on that wait having succeeded.
    ZoPDFDocumentSingleView *activeSingleView() const
    {
        ZoPDFDocumentView *view = mainWidget->activePDFDocumentView();
        return view ? view->activeSingleView() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        window = std::make_unique<ZoCustomTitlebarWindow>(nullptr);
        mainWidget = new ZoMainWidget(nullptr);
        window->setContentWidget(mainWidget);
        // The whole window on the screen, so that every part of the ribbon can be looked at.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The wished size is capped by the free screen area: 1920 x 1040 gives 1500 x 760, while
        // 1280 x 700 gives 1280 x 700. A narrower window can leave categories collapsed, which
        // eachTabDrawn allows for.
        window->resize(qMin(1500, area.width()), qMin(760, area.height()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ZoOpenPDFDocumentsArguments arguments;
        arguments.filePaths = QStringList{twoPages()};
        // The arguments live on the stack and are passed by address, so they have to stay in scope
        // during the call. A result of 0 is not taken as proof that a view exists yet; the next
        // line keeps the event loop running until one does.
        QCOMPARE(mainWidget->commandManager()->executeCommand(OpenCommand, &arguments), 0);
        QTRY_VERIFY(activeSingleView());
    }

    void cleanupTestCase()
    {
        // Clears the modified mark while the view still exists, so the document does not count as
        // changed when the window is destroyed.
        mainWidget->activeDocumentView()->document()->setModified(false);
        window.reset();
    }

    // Each row is one run of eachTabDrawn: the key given to activateTab, and the object names of
    // the tab's leading categories from left to right.
    void eachTabDrawn_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("start") << "start"
                               << QStringList{"tools", "bookmark", "snapshot", "blacken", "search", "forms", "help"};
        QTest::newRow("view") << "view" << QStringList{"tools", "zoom", "goto", "layout", "split", "assist", "measure"};
        QTest::newRow("comment") << "comment"
                                 << QStringList{"tools", "text_markup", "pin", "links", "freehand", "shapes", "style",
                                                "textformat"};
    }

    void eachTabDrawn()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, categories);
        ZoRibbonMenu *ribbon = mainWidget->ribbon();
        ribbon->activateTab(tab);
        ZoRibbonTab *current = ribbon->tab(tab);
        QTRY_VERIFY(current->isVisible());
        QStringList keys;
        for (ZoRibbonCategory *category : current->categories())
            keys.append(category->objectName());
        // Compares only as many leading keys as the row lists, so further categories may follow
        // them. A tab with too few still fails, because mid() then returns a shorter list.
        QCOMPARE(keys.mid(0, categories.size()), categories);
        // A widget reports itself visible before it has been painted, hence the pause ahead of the
        // grab. All the pixel checks below read this single image, so nothing may move or restyle
        // the ribbon from here on.
        QTest::qWait(300);
        const QImage screen = grabScreen();
        saveShot(screen, QStringLiteral("ribbon_%1.png").arg(tab));

        int buttons = 0;
        for (ZoRibbonCategory *category : current->categories()) {
            // A collapsed category shows just its drop-down button, so that is checked in place of
            // the caption and items. Its items don't add to the button count.
            if (category->isCollapsed()) {
                QVERIFY(markPixels(screen, globalRect(category->dropDown())) > 20);
                continue;
            }
            QVERIFY2(category->isEnabled(), qPrintable(category->objectName()));
            // The caption is there and written.
            QVERIFY(!category->caption()->text().isEmpty());
            QVERIFY2(markPixels(screen, globalRect(category->caption())) > 15, qPrintable(category->objectName()));
            for (ZoRibbonItem *item : category->content()->itemList()) {
                QWidget *widget = item->widget();
                if (!widget->isVisible())
                    continue;
                ++buttons;
                // No blank button: an icon or text shows on each.
                QVERIFY2(markPixels(screen, globalRect(widget), widget->isEnabled() ? 170 : 215) > 30,
                         qPrintable(category->objectName() + "/" + widget->metaObject()->className()));
                if (auto *button = qobject_cast<QToolButton *>(widget)) {
                    QVERIFY(!button->icon().isNull());
                    if (button->toolButtonStyle() != Qt::ToolButtonIconOnly)
                        QVERIFY(!button->text().isEmpty());
                }
                // A large button's caption is whole: all its words, drawn inside the button.
                auto *large = qobject_cast<ZoRibbonToolButton *>(widget);
                // The qualified call picks the ribbon item's size kind; a plain size() would be
                // confused with QWidget's pixel size.
                if (large && large->ZoRibbonItem::size() == ZoRibbonItem::Large) {
                    // Joining the wrapped lines with single spaces must give back the full text,
                    // so a dropped or shortened word fails here even if the drawing looks fine.
                    QCOMPARE(large->captionLines().join(QLatin1Char(' ')), large->text().simplified());
                    const QRect rect = globalRect(large);
                    // The part of the button under the icon's height, so that the icon's own
                    // pixels are mostly kept out of the caption's bounds. With a 78 pixel button
                    // and a 32 pixel icon it would be 46 pixels high.
                    const QRect below(rect.left(), rect.top() + large->iconSize().height(), rect.width(),
                                      rect.height() - large->iconSize().height());
                    const QRect ink = ZoTest::pixelBounds(
                        screen, [](QRgb p_pixel) { return qGray(p_pixel) < 225; }, below);
                    QVERIFY2(!ink.isEmpty(), qPrintable(large->text()));
                    // Both comparisons are strict: ink in the outermost left or right column
                    // counts as a caption running out of its button.
                    QVERIFY2(ink.left() > rect.left() && ink.right() < rect.right(), qPrintable(large->text()));
                    QCOMPARE(large->height(), uiScaled(78, large));
                }
            }
        }
        // Guards against an empty pass: with every category collapsed or every item hidden, the
        // loops above would check no button at all.
        QVERIFY(buttons >= 8);
    }

    // The tool buttons on every tab are one command: checking one checks all.
    void toolButtonsShareTheirState()
    {
        QList<QToolButton *> hands;
        for (ZoRibbonTab *tab : mainWidget->ribbon()->tabs()) {
            ZoRibbonCategory *tools = tab->category(QStringLiteral("tools"));
            QVERIFY(tools);
            // The category has to come first on each tab, and the hand button first within it,
            // since the next line picks the button by position.
            QCOMPARE(tab->categories().first(), tools);
            auto *hand = qobject_cast<QToolButton *>(tools->content()->itemList().first()->widget());
            QCOMPARE(hand->text(), QStringLiteral("Hand"));
            hands.append(hand);
        }
        ZoCommandManager *documentManager = mainWidget->activePDFDocumentView()->commandManager();
        // Whatever the state beforehand, this order includes one real switch off and one real
        // switch on, and it leaves the hand tool checked for the slots that follow.
        for (bool on : {true, false, true}) {
            documentManager->setCommandChecked(HandTool, on);
            for (QToolButton *hand : hands)
                QCOMPARE(hand->isChecked(), on);
        }
    }

    void pageNumberItemNavigates()
    {
        ZoRibbonMenu *ribbon = mainWidget->ribbon();
        ribbon->activateTab(QStringLiteral("view"));
        auto *item = qobject_cast<ZoPageNrCustomRibbonItem *>(
            ribbon->tab("view")->category("goto")->content()->itemList().first()->widget());
        QVERIFY(item);
        QTRY_COMPARE(item->pageNumberField()->text(), QStringLiteral("1"));
        QCOMPARE(item->pageCountField()->text(), QStringLiteral("2"));
        item->pageNumberField()->setFocus();
        // Without the selection the typed digit would join the "1" already in the field instead of
        // replacing it.
        item->pageNumberField()->selectAll();
        QTest::keyClicks(item->pageNumberField(), "2");
        QTest::keyClick(item->pageNumberField(), Qt::Key_Return);
        // The view's jump command was asked for the second page (index 1).
        ZoCommand *jump = mainWidget->commandManager()->findCommandFromRoot(JumpToPage);
        QVERIFY(jump);
        QTRY_COMPARE(jump->customData().value(QStringLiteral("page_nr")), QVariant(1));
        QCOMPARE(item->pageNumberField()->text(), QStringLiteral("2"));

        // The zoom item shows the view's zoom and sets a typed one, comma or point.
        auto *zoom = qobject_cast<ZoViewScaleCustomRibbonItem *>(
            ribbon->tab("view")->category("zoom")->content()->itemList().at(4)->widget());
        // The zoom item is found as the fifth in its category. An item inserted ahead of it makes
        // the cast give null, which stops the test here.
        QVERIFY(zoom);
        QVERIFY(zoom->zoomBox()->lineEdit()->text().endsWith(QLatin1Char('%')));
        QLineEdit *edit = zoom->zoomBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "12,5");
        QTest::keyClick(edit, Qt::Key_Return);
        // Waits for the field to rewrite the entry in its own form: two decimals, a comma and a
        // percent sign. So "12,5" becomes "12,50%", and below "150.5 %" becomes "150,50%" despite
        // the point and the space.
        QTRY_COMPARE(edit->text(), QStringLiteral("12,50%"));
        edit->selectAll();
        QTest::keyClicks(edit, "150.5 %");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(edit->text(), QStringLiteral("150,50%"));
    }

    void rotationMenuMarksTheActiveRotation()
    {
        ZoMenu *menu = mainWidget->rotationViewMenu();
        QVERIFY(menu);
        // Returns all marked texts rather than the first, so comparing with a one-element list
        // also proves that no second rotation is marked.
        auto marked = [menu]() {
            QStringList texts;
            for (QAction *action : menu->actions())
                if (action->text().endsWith(QLatin1String(" (active)")))
                    texts.append(action->text());
            return texts;
        };
        mainWidget->updateRotationMenuTexts();
        QCOMPARE(marked(), QStringList{"0° (active)"});
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Rotate left"));
        // Rotation is given in quarter turns, so 1 is expected as 90°. The texts are refreshed by
        // the explicit call that follows, before they are read again.
        activeSingleView()->setRotation(1);
        mainWidget->updateRotationMenuTexts();
        QCOMPARE(marked(), QStringList{"90° (active)"});
        activeSingleView()->setRotation(0);
        // "Rotate right" from the menu makes the button part rotate right, with its tooltip.
        auto *button = qobject_cast<QToolButton *>(menu->parentWidget());
        QVERIFY(button);
        // Fetched once and read again after the trigger, so the checks below expect this same
        // action object to take on the other command, rather than the button getting a new default
        // action.
        auto *buttonAction = qobject_cast<ZoCommandAction *>(button->defaultAction());
        QVERIFY(buttonAction->toolTip().contains(QLatin1String("Rotate left")));
        menu->actions().at(1)->trigger();
        QCOMPARE(buttonAction->commandId(), RotateRight);
        QCOMPARE(buttonAction->toolTip(), menu->actions().at(1)->toolTip());
        QVERIFY(buttonAction->toolTip().contains(QLatin1String("Rotate right")));
    }

    void mainMenuShowsRecentDocuments()
    {
        const QString longPath = QStringLiteral("/home/someone/a/folder/with/a/rather/long/name/that/does/not/fit/"
                                                "into/the/pane/at/all/annual report.pdf");
        // The history is one string in which each path is followed by a bar. It is set before the
        // menu is asked for its recent list. No file is created for the second path.
        ZoApplication::instance()->settings()->setValue(QStringLiteral("doc_history/list"),
                                                        twoPages() + QLatin1Char('|') + longPath + QLatin1Char('|'));
        ZoMainMenu *menu = mainWidget->mainMenu();
        menu->preselectRecentlyMenu();
        ZoMenu *popup = mainWidget->ribbon()->mainButton()->popup();
        const QPoint below =
            mainWidget->ribbon()->mainButton()->mapToGlobal(QPoint(0, mainWidget->ribbon()->mainButton()->height()));
        // popup() returns at once, unlike exec(), so the test can go on to inspect the open menu.
        popup->popup(below);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QList<ZoRibbonMainMenuButton *> entries;
        // The search is repeated on each poll, and the last result stays in entries for the checks
        // below. Three are expected: two documents and "Delete all".
        QTRY_VERIFY((entries = menu->rightPaneWidget()->findChildren<ZoRibbonMainMenuButton *>()).size() >= 3);
        QTest::qWait(300);
        const QImage screen = grabScreen();
        saveShot(screen, QStringLiteral("mainmenu_recent.png"));

        const auto headlines = menu->rightPaneWidget()->findChildren<ZoRibbonMainMenuHeadline *>();
        QCOMPARE(headlines.size(), 1);
        QStringList texts;
        for (ZoRibbonMainMenuButton *entry : entries)
            if (entry->isVisible())
                texts.append(entry->text());
        // findChildren also returns hidden buttons, so the exact count is taken from the visible
        // ones alone.
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.at(0).startsWith(QLatin1String("1. ")));
        QVERIFY(texts.at(0).endsWith(QLatin1String("/two pages.pdf")));
        // A long path loses its start and keeps its file name.
        QVERIFY(texts.at(1).startsWith(QLatin1String("2. ...")));
        QVERIFY(texts.at(1).endsWith(QLatin1String("annual report.pdf")));
        QCOMPARE(texts.at(2), QStringLiteral("Delete all"));
        QVERIFY(markPixels(screen, globalRect(entries.at(1))) > 40);
        QVERIFY(markPixels(screen, globalRect(headlines.first())) > 20);
        // The file commands stand in the left column, written.
        const auto left = menu->leftPaneWidget()->findChildren<ZoRibbonMainMenuButton *>();
        QStringList commands;
        for (ZoRibbonMainMenuButton *button : left) {
            commands.append(button->text());
            QVERIFY2(markPixels(screen, globalRect(button)) > 40, qPrintable(button->text()));
        }
        // Only the presence of these commands is required; their order is free and others may
        // stand among them.
        for (const char *text : {"New", "Open", "Recently", "Save", "Save as", "Print", "Close", "Settings", "Quit"})
            QVERIFY2(commands.contains(QString::fromLatin1(text)), text);

        // The default pane: the sheet about the open document.
        menu->onButtonHoveredAWhile(nullptr);
        QLabel *sheet = nullptr;
        // The sheet is recognised by its HTML table, as the pane may hold other labels. If several
        // matched, the last would be used.
        for (QLabel *label : menu->rightPaneWidget()->findChildren<QLabel *>())
            if (label->text().contains(QLatin1String("<table")))
                sheet = label;
        QVERIFY(sheet);
        QVERIFY(sheet->text().contains(QStringLiteral("<td>Count pages:</td><td>2</td>")));
        QVERIFY(sheet->text().contains(QStringLiteral("<td>File:</td><td>two pages.pdf</td>")));
        QVERIFY(sheet->text().contains(QStringLiteral("<td>Author:</td><td style=\"word-wrap: break-word\">---</td>")));
        QTest::qWait(300);
        saveShot(grabScreen(), QStringLiteral("mainmenu_document.png"));
        popup->close();
    }
};

ZO_TEST_MAIN_WITH(TstZoRibbonTabShots, ZoPdfTest::EngineScope)

#include "tst_zoribbontabshots.moc"
