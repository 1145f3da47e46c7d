// The quick access panel in the right side menu of real document views, on a real X server:
// the pinned list read from the setting (which loading never rewrites), an id whose action
// comes later, the same pick for an id with several actions, the chooser's order, pinning
// and deleting across two document groups, dragging an entry, the tiles' colours and what
// picking a tile's menu entry does.
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "mainwindow/zodocumentgroupview.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfquickaccesssidemenu.h"
#include "sidemenus/zopdfquickpinfunctionchoosewidget.h"
#include "sidemenus/zopdfquickpinfunctionentry.h"
#include "sidemenus/zopdfquickpinfunctionscrollarea.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/forms/zotestboxrecorder.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

namespace Id = ZoCommandIds;

// The pinned command ids in the order they show, joined by semicolons, such as "700;900". A panel
// reads it when its view is built or reloaded, so each test stores its text before it opens a
// document.
const QString settingKey = QStringLiteral("quick_access/cmd_ids");

// Ids no command of the program uses, for the actions a test makes itself.
constexpr ZoCommandId testId(int p_index)
{
    // testId(0) is 9900 and testId(99) is 9999. Within a test, the same index is used twice only
    // where two actions are meant to share an id.
    return 9900 + p_index;
}

// The store of the running application, which the panel also saves to, so a test sees each change
// of the list here at once. It outlives a single test.
ZoSettings *settings()
{
    return ZoApplication::instance()->settings();
}

// The ids from top to bottom, taken from the action behind each entry. A stored id that has no
// action yet is missing here, so tests compare the setting's text as well.
QList<ZoCommandId> shownIds(const ZoPDFQuickAccessSideMenu *p_panel)
{
    QList<ZoCommandId> ids;
    for (const ZoPDFQuickPinFunctionEntry *entry : p_panel->entries())
        ids.append(entry->commandAction()->commandId());
    return ids;
}

// Unlike shownIds, this tells apart two actions that share one id, by the text on their buttons.
QStringList shownTexts(const ZoPDFQuickAccessSideMenu *p_panel)
{
    QStringList texts;
    for (const ZoPDFQuickPinFunctionEntry *entry : p_panel->entries())
        texts.append(entry->mainButton()->text());
    return texts;
}

// Each channel may be off by p_tolerance, the limit included. The two tile colours tested below
// differ by 33 in red (0xFD against 0xDC), so no pixel can pass for both at the default of 6.
bool near(QRgb p_pixel, const QColor &p_colour, int p_tolerance = 6)
{
    return qAbs(qRed(p_pixel) - p_colour.red()) <= p_tolerance &&
           qAbs(qGreen(p_pixel) - p_colour.green()) <= p_tolerance &&
           qAbs(qBlue(p_pixel) - p_colour.blue()) <= p_tolerance;
}

// The chooser window the panel opened; null when none.
ZoPDFQuickPinFunctionChooseWidget *openChooser()
{
    // findChild looks only below a window, so a chooser that is itself a top-level widget is not
    // found. Hidden windows are passed over, and callers poll because the window may take a moment
    // to show.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            if (auto *chooser = widget->findChild<ZoPDFQuickPinFunctionChooseWidget *>())
                return chooser;
    return nullptr;
}

// The tree holds categories at the top level and commands below them. Null means that the chooser
// does not offer the command, which some tests check for.
QTreeWidgetItem *commandItem(QTreeWidget *p_tree, const QString &p_text)
{
    const QList<QTreeWidgetItem *> found = p_tree->findItems(p_text, Qt::MatchExactly | Qt::MatchRecursive);
    // A category may bear the same text as a command; only an item with a parent is a command.
    for (QTreeWidgetItem *item : found)
        if (item->parent())
            return item;
    return nullptr;
}

} // namespace

// Every test shows a main window of its own and cleanup closes it, but the settings and the folder
// serve all tests. A test must therefore store its own pinned list first and not count on what an
// earlier one left. The usual order is setting, main window, extra actions that the list should
// show, document, panel.
class TstZoQuickAccess : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Filled by showMainWidget together with mainWidget, and both are handed to closeMainWidget at
    // the end.
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    // Null until the first showMain, by which cleanup knows whether there is a window to close.
    ZoMainWidget *mainWidget = nullptr;
    // The actions from pinnableAction in the order they were made; at(0) is thus the test's first
    // one. Cleanup deletes them.
    QList<ZoCommandAction *> extraActions;

    // Needs showMain to have run, as it goes through mainWidget.
    ZoCommandManager *root() const { return mainWidget->commandManager(); }

    void showMain()
    {
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
        // The screen's free area less 10 pixels on each side, so 1920 x 1080 gives a window of
        // 1900 x 1060. The side menu's entries and tiles need the room to be clicked and captured.
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 10, -10, -10));
    }

    // Writes a one-page file and opens it through the command, as the program would. Success is
    // judged by the tab count, which must grow by exactly one, so it also works when other
    // documents are open. The same name in a later test overwrites the file.
    bool open(const QString &p_name)
    {
        const QString path = dir.filePath(p_name);
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 300 400]", "0 0 1 rg 20 340 40 40 re f");
        if (!ZoTest::writeFile(path, builder.build()))
            return false;
        const int before = mainWidget->tabCount();
        ZoOpenPDFDocumentsArguments arguments;
        arguments.filePaths = QStringList{path};
        mainWidget->commandManager()->executeCommand(Id::OpenDocuments, &arguments);
        return mainWidget->tabCount() == before + 1;
    }

    // The index must be that of an existing group: 1 is valid only after the groups are split.
    // Null if the group's current view is not a PDF document view.
    ZoPDFDocumentView *viewIn(int p_group) const
    {
        return qobject_cast<ZoPDFDocumentView *>(mainWidget->documentGroups().at(p_group)->currentDocumentView());
    }

    // Besides finding the panel this opens it, by checking its tab, so that its buttons can be
    // clicked and captured. Null if the tab holds another kind of widget.
    static ZoPDFQuickAccessSideMenu *panelOf(ZoPDFDocumentView *p_view)
    {
        ZoSideMenu *menu = p_view->rightSideMenu();
        menu->setTabChecked(QStringLiteral("quick"), true);
        return qobject_cast<ZoPDFQuickAccessSideMenu *>(menu->tab(QStringLiteral("quick"))->contentWidget());
    }

    // The quick-pin info is what makes the action eligible for the list and the chooser. An action
    // made after the view was built is offered by a chooser opened later, but enters the list only
    // by pinning or a reload.
    ZoCommandAction *pinnableAction(ZoCommandId p_id, const QString &p_category, const QString &p_label)
    {
        ZoCommandAction *action = root()->createCommandAction(p_id, QIcon(), p_label, false, 0);
        action->setQuickPinInfo(true, p_category, p_label);
        extraActions.append(action);
        return action;
    }

    // One document, its quick panel open.
    ZoPDFQuickAccessSideMenu *onePanel()
    {
        // The view loads the pinned list while it opens, so the setting must be stored before this
        // call.
        showMain();
        if (!open(QStringLiteral("one.pdf")))
            return nullptr;
        return panelOf(viewIn(0));
    }

private slots:
    void initTestCase()
    {
        // Runs once before all tests, so both creators are in place before the first document view
        // is built.
        QVERIFY(dir.isValid());
        ZoPDFSideMenuCreator::install();
        // The document views get their tools, so that choosing one activates it.
        ZoPDFInteractionCreator::install();
    }

    // With a start count of 4 no advert window opens over the main window, where it would cover
    // what the tests click and capture.
    void init() { writeUsageCounter(settings(), startCountCounterKey, 4); }

    void cleanup()
    {
        // Qt Test calls this after a failed test too. The actions go while the main widget whose
        // manager made them still stands, and the list is emptied so that the next test's at(0) is
        // its own action.
        qDeleteAll(extraActions);
        extraActions.clear();
        if (mainWidget)
            ZoMainWidgetTest::closeMainWidget(window, mainWidget);
    }

    // What the stored text shows; loading leaves the setting as it is.
    void loadFromTheSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<ZoCommandId>>("shown");
        QTest::newRow("default") << ZoCommandCatalogue::quickAccessDefaultsText()
                                 << QList<ZoCommandId>{Id::ToolZoomArea, Id::SearchFocus, Id::PrintActive,
                                                       Id::OpenHelpWebsite};
        // Split at the semicolons this gives "", "", "700", "x" and "": only 700 is a command, and
        // the rest are skipped without an error.
        QTest::newRow("empty parts and a word") << ";;700;x;" << QList<ZoCommandId>{Id::PrintActive};
        // Loading keeps duplicates. Only pinning through the chooser turns down a command that is
        // already in the list.
        QTest::newRow("twice") << "700;700" << QList<ZoCommandId>{Id::PrintActive, Id::PrintActive};
        QTest::newRow("empty") << "" << QList<ZoCommandId>();
    }
    void loadFromTheSetting()
    {
        QFETCH(QString, stored);
        QFETCH(QList<ZoCommandId>, shown);
        settings()->setValue(settingKey, stored);
        ZoPDFQuickAccessSideMenu *panel = onePanel();
        QVERIFY(panel);
        QCOMPARE(shownIds(panel), shown);
        // Also holds for the text with empty parts and a word: what loading skips is not tidied
        // out of the setting.
        QCOMPARE(settings()->value(settingKey).toString(), stored);
        // The list area is as tall as its entries.
        QCOMPARE(panel->listArea()->sizeHint().height(), shown.size() * uiScaled(28, panel));
        // Four entries ask for 4 x 28 = 112 pixels at 96 dpi, yet the area may shrink to a single
        // row of 28. With no entries both heights are 0.
        QCOMPARE(panel->listArea()->minimumSizeHint().height(), shown.isEmpty() ? 0 : uiScaled(28, panel));
    }

    // An id whose pinnable action comes only after the view was built stays stored, after
    // the shown ones once the list is saved, and shows at the next load.
    void laterActionStaysPinned()
    {
        constexpr ZoCommandId lateId = testId(99);
        // The text is "9999;700;900", and 9999 has no action yet, so two entries show and 900 is
        // at index 1.
        settings()->setValue(settingKey, QStringLiteral("%1;700;900").arg(lateId));
        ZoPDFQuickAccessSideMenu *panel = onePanel();
        QVERIFY(panel);
        QCOMPARE(shownIds(panel), (QList<ZoCommandId>{Id::PrintActive, Id::OpenHelpWebsite}));
        {
            // The recorder answers the question with Yes in place of a user; without it the modal
            // box would wait for a click.
            ZoTestBoxRecorder boxes({{QStringLiteral("Really delete?"), ZoMessageBoxYes}});
            panel->onQuickPinFunctionEntryDeleteRequest(panel->entries().at(1));
        }
        // Saving writes the shown ids first and then those without an action, so 9999 moves from
        // the first place to the last instead of being lost.
        QCOMPARE(settings()->value(settingKey).toString(), QStringLiteral("700;%1").arg(lateId));

        pinnableAction(lateId, QStringLiteral("Test"), QStringLiteral("Late command"));
        // Making the action does not change the list by itself; the reload reads the setting again
        // and fills the same panel, so the pointer stays good.
        viewIn(0)->reloadQuickAccessSideMenu();
        QCOMPARE(shownIds(panel), (QList<ZoCommandId>{Id::PrintActive, lateId}));
    }

    // Two pinnable actions for one id: the one made first is shown, here and in the chooser.
    void firstMadeActionStandsForItsId()
    {
        constexpr ZoCommandId id = testId(98);
        settings()->setValue(settingKey, QString::number(id));
        showMain();
        pinnableAction(id, QStringLiteral("Test"), QStringLiteral("Made first"));
        // With twenty rivals, a pick that rested on anything but the order of making would hardly
        // hit the first one by chance.
        for (int i = 0; i < 20; ++i)
            pinnableAction(id, QStringLiteral("Test"), QStringLiteral("Made later %1").arg(i));
        // Opened only now, because the list looks for its actions while the view is built.
        QVERIFY(open(QStringLiteral("one.pdf")));
        ZoPDFQuickAccessSideMenu *panel = panelOf(viewIn(0));
        QCOMPARE(shownTexts(panel), QStringList{QStringLiteral("Made first")});
        ZoPDFQuickPinFunctionChooseWidget chooser(nullptr);
        QVERIFY(commandItem(chooser.tree(), QStringLiteral("Made first")));
        QVERIFY(!commandItem(chooser.tree(), QStringLiteral("Made later 0")));
    }

    // Categories and commands in UTF-16 order, each command once; Select only with a
    // command selected; Cancel pins nothing.
    void chooserOrder()
    {
        settings()->setValue(settingKey, QString());
        ZoPDFQuickAccessSideMenu *panel = onePanel();
        QVERIFY(panel);
        // The labels tell UTF-16 order from a dictionary's: "9" (0x39) comes before "Z" (0x5A) and
        // that before "b" (0x62), so "Zeta" precedes "beta". Likewise the category "Zz test"
        // precedes "zz test".
        pinnableAction(testId(10), QStringLiteral("zz test"), QStringLiteral("beta"));
        pinnableAction(testId(11), QStringLiteral("zz test"), QStringLiteral("Zeta"));
        pinnableAction(testId(12), QStringLiteral("zz test"), QStringLiteral("9 lives"));
        pinnableAction(testId(13), QStringLiteral("Zz test"), QStringLiteral("alpha"));
        // The same id as "beta", in another category. A command is listed once, under the action
        // made first, so this label must not appear.
        pinnableAction(testId(10), QStringLiteral("Zz test"), QStringLiteral("beta again"));

        QTest::mouseClick(panel->pinFunctionButton(), Qt::LeftButton);
        ZoPDFQuickPinFunctionChooseWidget *chooser = nullptr;
        QTRY_VERIFY((chooser = openChooser()));
        QCOMPARE(chooser->window()->windowModality(), Qt::ApplicationModal);
        QTreeWidget *tree = chooser->tree();
        QStringList categories;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            categories << tree->topLevelItem(i)->text(0);
        QStringList sortedCategories = categories;
        // QString's operator< compares UTF-16 code units and ignores the locale, which is just the
        // order expected of the chooser.
        std::sort(sortedCategories.begin(), sortedCategories.end());
        QCOMPARE(categories, sortedCategories);
        QVERIFY(categories.indexOf(QStringLiteral("Zz test")) < categories.indexOf(QStringLiteral("zz test")));
        QTreeWidgetItem *test = tree->topLevelItem(categories.indexOf(QStringLiteral("zz test")));
        QStringList commands;
        for (int i = 0; i < test->childCount(); ++i)
            commands << test->child(i)->text(0);
        QCOMPARE(commands, (QStringList{"9 lives", "Zeta", "beta"}));
        QVERIFY(!commandItem(tree, QStringLiteral("beta again")));

        QVERIFY(!chooser->selectButton()->isEnabled());
        // A category can be selected but is no command, so the Select button stays disabled.
        test->setSelected(true);
        QVERIFY(!chooser->selectButton()->isEnabled());
        commandItem(tree, QStringLiteral("Zeta"))->setSelected(true);
        QVERIFY(chooser->selectButton()->isEnabled());
        // The QPointer turns null when the window is deleted, so the wait below ends only once
        // Cancel has destroyed the chooser and not merely hidden it.
        QPointer<QWidget> chooserWindow = chooser->window();
        QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(chooserWindow.isNull());
        QVERIFY(panel->entries().isEmpty());
        QCOMPARE(settings()->value(settingKey).toString(), QString());
    }

    // Two groups side by side: pinning in one shows in the other; a choice with a pinned
    // command says so; deleting asks, and No keeps the entry.
    void pinAndDeleteAcrossGroups()
    {
        settings()->setValue(settingKey, QStringLiteral("700"));
        showMain();
        pinnableAction(testId(0), QStringLiteral("Test"), QStringLiteral("First pin"));
        pinnableAction(testId(1), QStringLiteral("Test"), QStringLiteral("Second pin"));
        QVERIFY(open(QStringLiteral("a.pdf")));
        QVERIFY(open(QStringLiteral("b.pdf")));
        // The second document gets a group of its own, which gives two views with a panel each.
        // Both show the one stored list.
        mainWidget->setDocumentGroupsSplit(true);
        QCOMPARE(mainWidget->documentGroups().size(), 2);
        ZoPDFQuickAccessSideMenu *left = panelOf(viewIn(0));
        ZoPDFQuickAccessSideMenu *right = panelOf(viewIn(1));
        QVERIFY(left && right && left != right);

        QTest::mouseClick(left->pinFunctionButton(), Qt::LeftButton);
        ZoPDFQuickPinFunctionChooseWidget *chooser = nullptr;
        QTRY_VERIFY((chooser = openChooser()));
        commandItem(chooser->tree(), QStringLiteral("First pin"))->setSelected(true);
        commandItem(chooser->tree(), QStringLiteral("Second pin"))->setSelected(true);
        QTest::mouseClick(chooser->selectButton(), Qt::LeftButton);
        const QList<ZoCommandId> three{Id::PrintActive, testId(0), testId(1)};
        QCOMPARE(shownIds(left), three);
        QCOMPARE(shownIds(right), three);
        // The new ids follow the old one in the chooser's order, which gives "700;9900;9901".
        QCOMPARE(settings()->value(settingKey).toString(), QStringLiteral("700;%1;%2").arg(testId(0)).arg(testId(1)));

        QTest::qWait(200);
        const QImage shot = ZoTest::grabScreen();
        ZoTest::saveShot(shot, QStringLiteral("quick_access_%1dpi.png").arg(left->logicalDpiY()));

        {
            // Three chosen, of which the first is pinned already.
            ZoTestBoxRecorder boxes({{QStringLiteral("Information"), ZoMessageBoxOk}});
            // The first of these is the "First pin" action pinned above; the ids 9902 and 9903 are
            // new.
            const QList<const ZoCommandAction *> chosen{
                extraActions.at(0), pinnableAction(testId(2), QStringLiteral("Test"), QStringLiteral("Third pin")),
                pinnableAction(testId(3), QStringLiteral("Test"), QStringLiteral("Fourth pin"))};
            right->onQuickPinFunctionChoosen(chosen);
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown.first().text,
                     QStringLiteral("This function already exists in the quick access list\nand is not added again."));
            // One box for the whole choice, and the pinned command does not hold back the others:
            // 3 entries and 2 new ones make 5, in the other group's panel too.
            QCOMPARE(shownIds(left).size(), 5);
        }
        {
            ZoTestBoxRecorder boxes({{QStringLiteral("Really delete?"), ZoMessageBoxNo}});
            ZoPDFQuickPinFunctionEntry *entry = right->entries().first();
            // The delete button shows only while the pointer is over its entry, so the real cursor
            // goes there and the click waits until the button is visible.
            QCursor::setPos(entry->mainButton()->mapToGlobal(entry->mainButton()->rect().center()));
            QTRY_VERIFY(entry->deleteButton()->isVisible());
            QTest::mouseClick(entry->deleteButton(), Qt::LeftButton);
            QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Really delete?")});
            QCOMPARE(boxes.shown.first().text,
                     QStringLiteral("Do you really want to delete the pinned function\nfrom the quick access list?"));
            QCOMPARE(shownIds(right).size(), 5);
        }
        {
            ZoTestBoxRecorder boxes({{QStringLiteral("Really delete?"), ZoMessageBoxYes}});
            QTest::mouseClick(right->entries().first()->deleteButton(), Qt::LeftButton);
            const QList<ZoCommandId> left4{testId(0), testId(1), testId(2), testId(3)};
            QCOMPARE(shownIds(right), left4);
            QCOMPARE(shownIds(left), left4);
        }
    }

    // Dragging the first entry down over its two neighbours moves it two places; each swap
    // is saved.
    void dragMovesAnEntry()
    {
        settings()->setValue(settingKey, QStringLiteral("700;900;%1").arg(Id::SearchFocus));
        ZoPDFQuickAccessSideMenu *panel = onePanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->entries().first()->isVisible());
        ZoPDFQuickPinFunctionEntry *dragged = panel->entries().first();
        QToolButton *button = dragged->mainButton();
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // The entries are read afresh in each step, as the swap changes their order. From 700,
        // 900, search the first step gives 900, 700, search and the second 900, search, 700.
        for (int step = 1; step <= 2; ++step) {
            QToolButton *target = panel->entries().at(step)->mainButton();
            const QPoint global = target->mapToGlobal(target->rect().center());
            QCursor::setPos(global);
            // A move carries no button of its own, only the left one as held down. The local
            // position is relative to the dragged button, though the point lies over its
            // neighbour, because the pressed button keeps receiving the mouse.
            QMouseEvent move(QEvent::MouseMove, button->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(button, &move);
            QCOMPARE(panel->entries().indexOf(dragged), step);
        }
        // The button has moved along with its entry, so the release point is worked out anew from
        // the cursor.
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(QCursor::pos()));
        QCOMPARE(shownIds(panel), (QList<ZoCommandId>{Id::OpenHelpWebsite, Id::SearchFocus, Id::PrintActive}));
        QCOMPARE(settings()->value(settingKey).toString(), QStringLiteral("900;%1;700").arg(Id::SearchFocus));
        QVERIFY(button->isEnabled());
    }

    // The tiles: six, white-grey, the one of the active tool pale blue; Alt+1 and Alt+3
    // still switch tools with the hand tile's entries on the root manager.
    void tiles()
    {
        settings()->setValue(settingKey, QString());
        ZoPDFQuickAccessSideMenu *panel = onePanel();
        QVERIFY(panel);
        ZoPDFDocumentView *view = viewIn(0);
        // The tiles follow the active view's commands: on a busy machine the new view becomes
        // the active one a moment after it opens.
        QTRY_COMPARE_WITH_TIMEOUT(mainWidget->activePDFDocumentView(), view, 20000);
        // Alt+3 comes first so that Alt+1 has a different tool to switch from. A tool's id is its
        // command's id less ActivateToolBase.
        QVERIFY(mainWidget->triggerShortcut(QKeySequence(QStringLiteral("Alt+3"))));
        QTRY_COMPARE(view->toolManager()->activeToolId(), Id::ToolTextSelect - Id::ActivateToolBase);
        QVERIFY(mainWidget->triggerShortcut(QKeySequence(QStringLiteral("Alt+1"))));
        QTRY_COMPARE(view->toolManager()->activeToolId(), Id::ToolHand - Id::ActivateToolBase);
        ZoRibbonToolButton *hand = panel->tile(ZoPDFQuickAccessSideMenu::HandTile);
        QTRY_VERIFY_WITH_TIMEOUT(hand->isChecked(), 20000);
        ZoRibbonToolButton *pen = panel->tile(ZoPDFQuickAccessSideMenu::InkPenTile);
        QVERIFY(!pen->isChecked());
        // The qualified call asks for the widget's size in pixels, whatever a derived class may
        // mean by size. At 192 dpi the tile is 180 x 156.
        QCOMPARE(hand->QWidget::size(), uiScaled(QSize(90, 78), hand));

        // In the screen's corner, outside the window that starts 10 pixels in, the pointer gives
        // no tile a hover colour.
        QCursor::setPos(0, 0);
        QTest::qWait(300);
        const QImage shot = ZoTest::grabScreen();
        ZoTest::saveShot(shot, QStringLiteral("quick_access_tiles_%1dpi.png").arg(hand->logicalDpiY()));
        const QRect handRect = ZoTest::globalRect(hand);
        const QRect penRect = ZoTest::globalRect(pen);
        // Three pixels in from the lower left corner lies the tile's plain background, clear of
        // its edge, icon and text.
        QVERIFY(near(shot.pixel(handRect.left() + 3, handRect.bottom() - 3), QColor(0xDC, 0xED, 0xFD)));
        QVERIFY(near(shot.pixel(penRect.left() + 3, penRect.bottom() - 3), QColor(0xFD, 0xFD, 0xFD)));
    }

    // Picking a tile's menu entry: the tile takes the entry's look and command, is checked
    // and runs it; the markup-and-comment tile keeps its text.
    void pickingATileEntry_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ZoCommandId>("command");
        // The entry column is the text in the tile's menu, the text column what the tile shows
        // afterwards. They differ only for the note, whose tile keeps "+ Comment".
        QTest::newRow("underline") << int(ZoPDFQuickAccessSideMenu::MarkupTile) << "Underline" << "Underline"
                                   << Id::ToolUnderline;
        QTest::newRow("note") << int(ZoPDFQuickAccessSideMenu::MarkupPopupTile) << "Create note" << "+ Comment"
                              << Id::ToolTextNote;
        QTest::newRow("select text") << int(ZoPDFQuickAccessSideMenu::HandTile) << "Select text" << "Select text"
                                     << Id::ToolTextSelect;
    }
    void pickingATileEntry()
    {
        QFETCH(int, tile);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(ZoCommandId, command);
        settings()->setValue(settingKey, QString());
        ZoPDFQuickAccessSideMenu *panel = onePanel();
        QVERIFY(panel);
        ZoRibbonToolButton *button = panel->tile(ZoPDFQuickAccessSideMenu::Tile(tile));
        QAction *picked = nullptr;
        for (QAction *action : button->menu()->actions())
            if (action->text() == entry)
                picked = action;
        // Stays null when no menu entry has the text, and the test ends here instead of triggering
        // nothing.
        QVERIFY(picked);
        picked->trigger();
        auto *tileAction = qobject_cast<ZoCommandAction *>(button->defaultAction());
        QCOMPARE(button->text(), text);
        QCOMPARE(tileAction->commandId(), command);
        // Equal cache keys mean that the tile holds the very icon of the entry and not just one
        // that looks like it.
        QCOMPARE(tileAction->icon().cacheKey(), picked->icon().cacheKey());
        QTRY_VERIFY(tileAction->isChecked());
        ZoPDFDocumentView *view = viewIn(0);
        // The tile's new command must also have run: the view's active tool is the command's id
        // less ActivateToolBase.
        const int toolId = command - Id::ActivateToolBase;
        QTRY_COMPARE(view->toolManager()->activeToolId(), toolId);
    }
};

// A main of its own in place of QTEST_MAIN, because the tests need a ZoApplication that has its
// PDF engine set and is initialized before the first window. The result is kept so that shutdown
// can run after the tests and before the exit code is returned.
int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoQuickAccess test;
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zoquickaccess.moc"
