// The action tree editor: a root made from nothing, one announcement per burst of edits,
// chains reordered and cut and written back the way the properties panels apply them,
// actions it cannot edit carried over unchanged, the submit page's warnings, the open button
// limited to web addresses, relative paths from the edited document's folder, and every
// property page drawn.
#include "engine/testing/outline_testing.h"
#include "forms/actions/zopdfformresetaction.h"
#include "forms/actions/zopdfformsubmitaction.h"
#include "forms/actions/zopdfgotoaction.h"
#include "forms/actions/zopdfjavascriptaction.h"
#include "forms/actions/zopdflaunchaction.h"
#include "forms/actions/zopdfnamedaction.h"
#include "forms/actions/zopdfremotegotoaction.h"
#include "forms/actions/zopdfuriaction.h"
#include "forms/editors/qcodeeditor.h"
#include "forms/editors/zopdfacroformfieldselectionwidget.h"
#include "forms/editors/zopdfactiontreeeditwidget.h"
#include "forms/editors/zopdfdestinationeditwidget.h"
#include "forms/editors/zopdfjavascriptcodeeditwidget.h"
#include "interaction/zopdfitemhandles.h"
#include "tests/forms/actionfixture.h"
#include "tests/forms/formfixture.h"
#include "tests/forms/zotestboxrecorder.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using ZoActionTest::FormDocument;
using ZoActionTest::LinkDocument;
using Editor = ZoPDFActionTreeEditWidget;

namespace {

// Looks through all descendants by object name and type. A missing name and a wrong type both end
// the run with a message, so callers use the result without a null test.
template <typename Widget>
Widget *child(const QWidget &p_editor, const char *p_name)
{
    auto *widget = p_editor.findChild<Widget *>(QLatin1String(p_name));
    if (!widget)
        qFatal("no child %s", p_name);
    return widget;
}

QTreeWidget *tree(const Editor &p_editor)
{
    return child<QTreeWidget>(p_editor, "actionsTreeWidget");
}

// The index is compared with the editor's page constants, so those have to keep the order of the
// stacked widget's pages.
int shownPage(const Editor &p_editor)
{
    return child<QStackedWidget>(p_editor, "actionPropertiesStackedWidget")->currentIndex();
}

// Chooses the new-action menu's entry for the kind, as a click on it does.
void newAction(Editor &p_editor, int p_kind)
{
    // The menu is never popped up, as that would wait for a user. The button's triggered signal is
    // emitted with the entry instead, and the entry is found by the kind in its data, not by its
    // caption.
    auto *button = child<QToolButton>(p_editor, "newActionButton");
    for (QAction *action : button->menu()->actions()) {
        if (action->data().toInt() == p_kind) {
            emit button->triggered(action);
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test carries on.
    QFAIL("no menu entry for the kind");
}

void click(const Editor &p_editor, const char *p_button)
{
    // click() does nothing on a disabled button, so a wrongly disabled one shows up as a missing
    // effect in the comparisons that follow.
    child<QAbstractButton>(p_editor, p_button)->click();
}

// A form handle of the document for reading form actions, released with the test.
class FormHandle
{
public:
    // The tests declare it after the document and before the editor. It is therefore released when
    // the editor is gone and while the document still exists.
    explicit FormHandle(FPDF_DOCUMENT p_document) : handle(ZoEngineTesting_NewFormHandle(p_document)) {}
    ~FormHandle() { ZoEngineTesting_FreeFormHandle(handle); }
    FPDF_FORMHANDLE get() const { return handle; }

private:
    FPDF_FORMHANDLE handle;
};

// Binds the editor to link p_index's action as the properties panels do.
void bind(Editor &p_editor, const LinkDocument &p_document, int p_index, const FormHandle *p_form = nullptr)
{
    auto wrapper = p_document.read(p_index, p_form ? p_form->get() : nullptr);
    // The mutex is taken after read() has returned and held while the editor is filled, as it is
    // around the direct setAction() calls in the tests.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    p_editor.setAction(p_document.engine(), p_document.document->pageCount(), wrapper.get());
    // Drops an announcement that filling the editor may have queued, so that a signal spy counts
    // edits made by the test and nothing else.
    p_editor.cancelDelayedChanges();
}

// Receives the addresses the desktop would open.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Has to be a slot, since QDesktopServices finds its handler by name.
    void open(const QUrl &p_url) { opened << p_url; }
};

// Answers the next modal file dialog with p_path.
void answerFileDialog(const QString &p_path)
{
    // Call this before the click that opens the dialog: that click does not return until the
    // dialog is closed, so the answer has to be queued beforehand and run inside the dialog's own
    // event loop.
    QTimer::singleShot(0, [p_path] {
        // The timer may fire before the dialog is up, so the check is repeated until it is the
        // active modal widget.
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        dialog->selectFile(p_path);
        // accept() is protected in QFileDialog and can be reached from here only by its name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Whether the widget shows anything but its background: its caption or icon was drawn.
bool drawsSomething(QWidget *p_widget)
{
    const QImage image = p_widget->grab().toImage();
    if (image.isNull())
        return false;
    // The top left pixel is taken as the background, which suits captions and icons that do not
    // reach into that corner.
    const QRgb background = image.pixel(0, 0);
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != background;
    }
    // A few stray pixels, such as those of a frame, do not count as a caption: 10 differing pixels
    // give false, 11 give true.
    return differing > 10;
}

} // namespace

class TstZoPDFActionTreeEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void newActionMenu()
    {
        Editor editor;
        QStringList texts;
        QList<int> kinds;
        for (QAction *action : child<QToolButton>(editor, "newActionButton")->menu()->actions()) {
            texts << action->text();
            kinds << action->data().toInt();
        }
        // Captions and kinds are collected in one pass and compared as two lists, so an entry with
        // the right text but the wrong kind fails. The captions have to match exactly, including
        // the blank that ends "Named ".
        QCOMPARE(texts, QStringList({"Goto", "Goto remote", "URI", "Launch", "Named ", "Reset form", "Submit form",
                                     "Javascript"}));
        QCOMPARE(kinds, (QList<int>{ZoPDFAction::Goto, ZoPDFAction::RemoteGoto, ZoPDFAction::Uri, ZoPDFAction::Launch,
                                    ZoPDFAction::Named, ZoPDFAction::FormReset, ZoPDFAction::FormSubmit,
                                    ZoPDFAction::JavaScript}));
        QCOMPARE(shownPage(editor), int(Editor::EmptyPage));
    }

    // An editor without an action starts one from the menu: a GoTo to page 1, "Normal",
    // every optional value unchanged.
    void rootFromNothing()
    {
        // The link has an action of its own, but the editor is given none, so nothing of it may
        // appear in the tree.
        LinkDocument document({"<< /S /Named /N /NextPage >>"});
        Editor editor;
        QSignalSpy changes(&editor, &Editor::sDelayedChangesMade);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            editor.setAction(document.engine(), 1, nullptr);
        }
        editor.cancelDelayedChanges();
        QCOMPARE(tree(editor)->topLevelItemCount(), 0);
        QCOMPARE(shownPage(editor), int(Editor::EmptyPage));
        QVERIFY(!editor.action());

        newAction(editor, ZoPDFAction::Goto);
        QVERIFY(editor.action());
        QCOMPARE(editor.action()->kind(), int(ZoPDFAction::Goto));
        QTreeWidgetItem *root = tree(editor)->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Go to this document's destination"));
        QCOMPARE(tree(editor)->currentItem(), root);
        QCOMPARE(shownPage(editor), int(Editor::DestinationPage));
        QCOMPARE(child<QComboBox>(editor, "destTypeComboBox")->currentText(), QStringLiteral("Page destination"));
        // The spin box counts pages from 1, while the destination's page index counts from 0.
        QCOMPARE(child<QSpinBox>(editor, "pageSpinBox")->value(), 1);
        QCOMPARE(child<QComboBox>(editor, "viewModeComboBox")->currentText(), QStringLiteral("Normal"));
        QCOMPARE(child<QComboBox>(editor, "zoomComboBox")->currentText(), QStringLiteral("unchanged"));
        QCOMPARE(child<QLineEdit>(editor, "xLineEdit")->text(), QStringLiteral("unchanged"));
        QCOMPARE(child<QLineEdit>(editor, "yLineEdit")->text(), QStringLiteral("unchanged"));
        // The editor is never shown, so isVisible() would be false for every child. isVisibleTo()
        // tells whether the child would appear along with the editor.
        QVERIFY(!child<QLineEdit>(editor, "remoteFileLineEdit")->isVisibleTo(&editor));
        QVERIFY(child<QToolButton>(editor, "deleteActionButton")->isEnabled());
        // A root has no siblings, so there is nowhere to move it.
        QVERIFY(!child<QToolButton>(editor, "moveActionUpButton")->isEnabled());
        // Creating the action sets many controls at once, yet it comes to a single announcement.
        QTRY_COMPARE(changes.count(), 1);

        // The new action joins the end of the selected action's chain.
        newAction(editor, ZoPDFAction::Uri);
        // The URI action became the selected one when it was made, so this action goes below it
        // and not beside it: root, URI, named. That is why the root still has one follow-up and
        // the current item's grandparent is the root.
        newAction(editor, ZoPDFAction::Named);
        QCOMPARE(editor.action()->nextActionCount(), 1);
        QCOMPARE(editor.action()->nextAction(0)->nextAction(0)->kind(), int(ZoPDFAction::Named));
        QCOMPARE(tree(editor)->currentItem()->parent()->parent(), root);
    }

    // Edits in one turn of the event loop are announced once; each later turn once more;
    // filling by code and cancelling announces nothing.
    void oneAnnouncementPerTurn()
    {
        LinkDocument document({"<< /S /URI /URI (http://a/) >>"});
        Editor editor;
        QSignalSpy changes(&editor, &Editor::sDelayedChangesMade);
        bind(editor, document, 0);
        // Selecting the item fills the page's controls by code. The turn of the event loop after
        // it gives a wrongly queued announcement the chance to arrive before the count is checked.
        tree(editor)->setCurrentItem(tree(editor)->topLevelItem(0));
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(child<QLineEdit>(editor, "uriLineEdit")->text(), QStringLiteral("http://a/"));
        // Filling the line edit must not mark the action as changed, because an unchanged action
        // is expected to keep its original form when written.
        QVERIFY(static_cast<const ZoPDFUriAction *>(editor.action())->isUnchanged());

        auto *edit = child<QLineEdit>(editor, "uriLineEdit");
        edit->setText(QStringLiteral("http://b/"));
        edit->setText(QStringLiteral("http://c/"));
        // The action follows each edit at once, as the next comparison shows; only the
        // announcement waits for the event loop.
        edit->setText(QStringLiteral("http://d/"));
        QCOMPARE(static_cast<const ZoPDFUriAction *>(editor.action())->uri(), QStringLiteral("http://d/"));
        QTRY_COMPARE(changes.count(), 1);
        // QTRY_COMPARE stops as soon as the count is 1, so a second, late announcement would go
        // unseen without this wait.
        QTest::qWait(50);
        QCOMPARE(changes.count(), 1);
        edit->setText(QStringLiteral("http://e/"));
        QTRY_COMPARE(changes.count(), 2);
        QVERIFY(!editor.action()->isUnchanged());
    }

    // Moving the second of three follow-ups up and deleting the last reach the chain that
    // the link's new action is written from.
    void reorderAndDeleteWrittenBack()
    {
        // The follow-ups start as named, JavaScript, launch. The move makes them JavaScript,
        // named, launch, and the deletion leaves JavaScript, named.
        LinkDocument document({"<< /S /URI /URI (http://root/) /Next [<< /S /Named /N /NextPage >> "
                               "<< /S /JavaScript /JS (one) >> << /S /Launch /F (a.txt) >>] >>"});
        Editor editor;
        bind(editor, document, 0);
        QTreeWidgetItem *root = tree(editor)->topLevelItem(0);
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(root->child(1)->text(0), QStringLiteral("Execute javascript"));

        tree(editor)->setCurrentItem(root->child(1));
        QVERIFY(child<QToolButton>(editor, "moveActionUpButton")->isEnabled());
        QVERIFY(child<QToolButton>(editor, "moveActionDownButton")->isEnabled());
        click(editor, "moveActionUpButton");
        QCOMPARE(root->child(0)->text(0), QStringLiteral("Execute javascript"));
        // The selection has to travel with the moved action, or a second click would move a
        // different one. Being first now, it cannot go up any further.
        QCOMPARE(tree(editor)->currentItem(), root->child(0));
        QVERIFY(!child<QToolButton>(editor, "moveActionUpButton")->isEnabled());
        // The tree items and the actions behind them have to change places together, since the
        // link is written from the actions and not from the tree.
        QCOMPARE(editor.action()->nextAction(0)->kind(), int(ZoPDFAction::JavaScript));

        tree(editor)->setCurrentItem(root->child(2));
        QVERIFY(!child<QToolButton>(editor, "moveActionDownButton")->isEnabled());
        click(editor, "deleteActionButton");
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(editor.action()->nextActionCount(), 2);

        document.apply(0, *editor.action());
        // The actions were only moved, not edited, so each keeps the keys it was read with; the
        // reordered array is the sole difference besides the deleted launch.
        QCOMPARE(document.linkAction(0),
                 QByteArray("<</S/URI/URI(http://root/)/Next[<</S/JavaScript/JS(one)>><</S/Named/N/NextPage>>]>>"));

        // Deleting the root takes its follow-ups with it and leaves the editor as it is without an
        // action.
        tree(editor)->setCurrentItem(root);
        click(editor, "deleteActionButton");
        QVERIFY(!editor.action());
        QCOMPARE(tree(editor)->topLevelItemCount(), 0);
        QCOMPARE(shownPage(editor), int(Editor::EmptyPage));
    }

    // A chain from a file that loops, runs 100,000 deep or 3,000 wide shows as far as it is
    // read (each action once, so many levels, so many actions) and is written back whole.
    void hostileChains_data()
    {
        QTest::addColumn<QList<QByteArray>>("actions");
        QTest::addColumn<QList<QByteArray>>("objects");
        // "items" counts the root as one, and "depth" gives the root level 1.
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("depth");
        QByteArray wide;
        for (int i = 0; i < 3000; ++i)
            wide += "<< /S /Named /N /NextPage >> ";
        // Link 4; a chain starts at object 5.
        QTest::newRow("loop of three") << QList<QByteArray>{"5 0 R"} << ZoActionTest::chainObjects(5, 3, 5) << 3 << 3;
        // Each action has a single follow-up here, so the number of items equals the number of
        // levels. Reading stops at MaxChainDepth follow-ups below the root, hence the + 1 in both
        // columns.
        QTest::newRow("100,000 deep") << QList<QByteArray>{"5 0 R"} << ZoActionTest::chainObjects(5, 100'000)
                                      << ZoPDFAction::MaxChainDepth + 1 << ZoPDFAction::MaxChainDepth + 1;
        // The limit includes the root: MaxChainActions items in all, on two levels, although the
        // array holds 3,000 follow-ups.
        QTest::newRow("3,000 wide") << QList<QByteArray>{"<< /S /URI /URI (http://wide/) /Next [" + wide + "] >>"}
                                    << QList<QByteArray>() << int(ZoPDFAction::MaxChainActions) << 2;
    }
    void hostileChains()
    {
        QFETCH(QList<QByteArray>, actions);
        QFETCH(QList<QByteArray>, objects);
        QFETCH(int, items);
        QFETCH(int, depth);
        LinkDocument document(actions, objects);
        Editor editor;
        bind(editor, document, 0);
        int count = 0;
        int deepest = 0;
        // The tree is walked with an explicit list of items and their levels instead of recursion,
        // so the depth of the chain costs no call stack.
        QList<QPair<QTreeWidgetItem *, int>> pending{{tree(editor)->topLevelItem(0), 1}};
        while (!pending.isEmpty()) {
            const auto next = pending.takeLast();
            ++count;
            deepest = qMax(deepest, next.second);
            for (int i = 0; i < next.first->childCount(); ++i)
                pending.append({next.first->child(i), next.second + 1});
        }
        QCOMPARE(count, items);
        QCOMPARE(deepest, depth);
        // The deepest action can be selected, given a follower and written.
        QTreeWidgetItem *last = tree(editor)->topLevelItem(0);
        // Follows the last child at every level. In the wide chain that is the last follow-up that
        // was read, in the others the end of the chain.
        while (last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        tree(editor)->setCurrentItem(last);
        // The limits apply to what is read from a file: one more action can still be added to a
        // chain that was cut at them.
        newAction(editor, ZoPDFAction::Goto);
        document.apply(0, *editor.action());
        const QByteArray written = document.linkAction(0);
        // Each written action contributes one "/S/", so the loop of three gives 3 + 1 = 4. The
        // loop itself is gone, as each action is written once.
        QCOMPARE(written.count("/S/"), items + 1);
        QVERIFY(written.contains("/S/GoTo"));
    }

    // Actions the editor cannot change, or changes only in part, survive a write unchanged.
    void untouchedActionsSurvive_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("itemText");
        QTest::addColumn<int>("page");
        QTest::newRow("GoToE") << QByteArray("<< /S /GoToE /D [0 /Fit] /NewWindow true /T << /R /C /N (doc) >> >>")
                               << "Go to embedded document destination" << int(Editor::UnsupportedPage);
        QTest::newRow("Thread") << QByteArray("<< /S /Thread /D 1 >>") << "Read article thread"
                                << int(Editor::UnsupportedPage);
        // The editor's combo box has no entry for this name, which makes it the case where showing
        // an action could easily change it.
        QTest::newRow("unknown named") << QByteArray("<< /S /Named /N /GoBack >>") << "Perform named application action"
                                       << int(Editor::NamedPage);
    }
    void untouchedActionsSurvive()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, itemText);
        QFETCH(int, page);
        LinkDocument document({action});
        Editor editor;
        bind(editor, document, 0);
        QTreeWidgetItem *root = tree(editor)->topLevelItem(0);
        QCOMPARE(root->text(0), itemText);
        tree(editor)->setCurrentItem(root);
        QCOMPARE(shownPage(editor), page);
        // An unlisted name is shown as entry 0. Displaying that entry must not store its name in
        // the action, which the unchanged check and the written bytes confirm.
        if (page == Editor::NamedPage)
            QCOMPARE(child<QComboBox>(editor, "namedActionComboBox")->currentIndex(), 0);
        QVERIFY(editor.action()->isUnchanged());
        document.apply(0, *editor.action());
        // The expected value is taken from the document as it was before the write, so a key that
        // was dropped, added or altered would make the comparison fail.
        const QByteArray original = document.originalObject(QByteArray::number(document.linkObject(0)) + "/A");
        QCOMPARE(document.linkAction(0), original);
    }

    // The format a submit action cannot be edited in, and flags the editor cannot keep, are
    // shown as warnings.
    void submitPageWarnings_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("nonEditable");
        QTest::newRow("FDF") << 0 << "FDF (Forms data format)" << false;
        QTest::newRow("HTML") << int(ZoPDFFormSubmitAction::ExportFormat) << "Not supported format (HTML)" << false;
        // The export format alone leaves the second warning hidden, as the row before shows; the
        // additional bit 0x8 is what brings it up.
        QTest::newRow("HTML by GET") << int(ZoPDFFormSubmitAction::ExportFormat | 0x8) << "Not supported format (HTML)"
                                     << true;
    }
    void submitPageWarnings()
    {
        QFETCH(int, flags);
        QFETCH(QString, format);
        QFETCH(bool, nonEditable);
        LinkDocument document({"<< /S /SubmitForm /F (http://s/) /Flags " + QByteArray::number(flags) + " >>"});
        const FormHandle handle(document.engine());
        Editor editor;
        bind(editor, document, 0, &handle);
        tree(editor)->setCurrentItem(tree(editor)->topLevelItem(0));
        QCOMPARE(shownPage(editor), int(Editor::FormSubmitPage));
        auto *combo = child<QComboBox>(editor, "formSubmitFormatComboBox");
        QCOMPARE(combo->currentText(), format);
        // The expectation treats any nonzero flags as the unsupported format. That holds because
        // both such rows contain ExportFormat; a row with other flags alone would need its own
        // tooltip.
        QCOMPARE(combo->toolTip(), flags ? QStringLiteral("Export format is NOT supported\nbut can be selected.")
                                         : QStringLiteral("Export format is supported"));
        QCOMPARE(child<QLabel>(editor, "formSubmitNonEditableLabel")->isVisibleTo(&editor), nonEditable);
        QCOMPARE(child<QLabel>(editor, "formSubmitNonEditableIconLabel")->isVisibleTo(&editor), nonEditable);
        if (nonEditable)
            QCOMPARE(child<QLabel>(editor, "formSubmitNonEditableLabel")->text(),
                     QStringLiteral("Action has non editable features"));
        QCOMPARE(child<QLineEdit>(editor, "formSubmitUrlFileLineEdit")->text(), QStringLiteral("http://s/"));
        // The warnings are for display only. The action must not count as changed, or a later
        // write would lose the flags the editor cannot keep.
        QVERIFY(editor.action()->isUnchanged());
    }

    // Each page's controls change the current action; the destination editor's changes
    // arrive through its own announcement.
    void pageEditsReachTheAction()
    {
        // The extra page object gives the document a second page. The spin box limits its value to
        // its range, so 2 could not be set in a document with one page.
        LinkDocument document({"<< /S /GoTo /D [3 0 R /Fit] /Next [<< /S /GoToR /F (a.pdf) /D (far) >> "
                               "<< /S /Named /N /NextPage >> << /S /Launch /F (a.txt) >>] >>"},
                              {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"}, QByteArray(), QByteArray(),
                              {5});
        Editor editor;
        QSignalSpy changes(&editor, &Editor::sDelayedChangesMade);
        bind(editor, document, 0);
        QTreeWidgetItem *root = tree(editor)->topLevelItem(0);
        tree(editor)->setCurrentItem(root);
        // The combo box lists the view modes in the order of the constants but starts at index 0,
        // so each entry sits one below its constant.
        QCOMPARE(child<QComboBox>(editor, "viewModeComboBox")->currentIndex(), ZoPDFDestination::ViewFit - 1);
        child<QSpinBox>(editor, "pageSpinBox")->setValue(2);
        QTRY_COMPARE(changes.count(), 1);
        // The pointer is used again after the next edits, which relies on the editor changing the
        // action in place and not replacing it.
        auto *goTo = static_cast<const ZoPDFGotoAction *>(editor.action());
        QCOMPARE(goTo->destination().pageIndex(), 1);
        // The combo box index is the destination kind itself, without an offset, unlike the view
        // mode above.
        child<QComboBox>(editor, "destTypeComboBox")->setCurrentIndex(ZoPDFGotoAction::NamedDestination);
        QCOMPARE(goTo->destinationKind(), int(ZoPDFGotoAction::NamedDestination));
        child<QLineEdit>(editor, "destNameLineEdit")->setText(QStringLiteral("chapter"));
        QTRY_COMPARE(goTo->namedDestination(), QStringLiteral("chapter"));

        // A remote go-to edits its file; its names cannot be browsed here.
        tree(editor)->setCurrentItem(root->child(0));
        // Go-to and remote go-to share the destination page; the file line edit appears for the
        // remote one only.
        QVERIFY(child<QLineEdit>(editor, "remoteFileLineEdit")->isVisibleTo(&editor));
        QCOMPARE(child<QLineEdit>(editor, "remoteFileLineEdit")->text(), QStringLiteral("a.pdf"));
        QCOMPARE(child<QLineEdit>(editor, "destNameLineEdit")->text(), QStringLiteral("far"));
        QVERIFY(!child<QPushButton>(editor, "destNameBrowseButton")->isEnabled());
        child<QLineEdit>(editor, "remoteFileLineEdit")->setText(QStringLiteral("b.pdf"));
        QCOMPARE(static_cast<const ZoPDFRemoteGotoAction *>(editor.action()->nextAction(0))->filePath(),
                 QStringLiteral("b.pdf"));

        tree(editor)->setCurrentItem(root->child(1));
        // The entry at index 1 is NextPage, the name read from the file, and the one at index 5 is
        // Print, which the comparison below expects.
        QCOMPARE(child<QComboBox>(editor, "namedActionComboBox")->currentIndex(), 1);
        child<QComboBox>(editor, "namedActionComboBox")->setCurrentIndex(5);
        QCOMPARE(static_cast<const ZoPDFNamedAction *>(editor.action()->nextAction(1))->name(),
                 QStringLiteral("Print"));

        tree(editor)->setCurrentItem(root->child(2));
        child<QLineEdit>(editor, "fileLineEdit")->setText(QStringLiteral("b.txt"));
        QCOMPARE(static_cast<const ZoPDFLaunchAction *>(editor.action()->nextAction(2))->filePath(),
                 QStringLiteral("b.txt"));

        // One write collects the edits made on all four pages.
        document.apply(0, *editor.action());
        // Edited actions are written anew and gain "/Type/Action", which the actions that were
        // merely moved in reorderAndDeleteWrittenBack() do not. Both destination names come out as
        // PDF names, "/far" too, although the file held it as the string "(far)".
        QCOMPARE(document.linkAction(0),
                 QByteArray("<</Type/Action/S/GoTo/D/chapter/Next[<</Type/Action/S/GoToR/F(b.pdf)/D/far>>"
                            "<</Type/Action/S/Named/N/Print>><</Type/Action/S/Launch/F(b.txt)>>]>>"));
    }

    // The script goes through the JavaScript editor; the page shows its line count.
    void javaScriptEdited()
    {
        LinkDocument document({"<< /S /JavaScript /JS (one) >>"});
        Editor editor;
        QSignalSpy changes(&editor, &Editor::sDelayedChangesMade);
        bind(editor, document, 0);
        tree(editor)->setCurrentItem(tree(editor)->topLevelItem(0));
        QCOMPARE(child<QLineEdit>(editor, "javaScriptLineEdit")->text(), QStringLiteral("1 Line(s)"));
        // Queued before the click, because the click on the edit button returns only when the
        // script window is closed.
        QTimer::singleShot(0, [] {
            ZoPDFJavaScriptCodeEditWidget *content = nullptr;
            // The inner lambda runs again until a code editor is visible. It searches all widgets
            // and not just the top-level ones, because the editor is the content of a window.
            QTRY_VERIFY((content = [] {
                for (QWidget *widget : QApplication::allWidgets()) {
                    auto *found = qobject_cast<ZoPDFJavaScriptCodeEditWidget *>(widget);
                    if (found && found->isVisible())
                        return found;
                }
                // The cast gives both return statements the same type, which the lambda's deduced
                // return type requires.
                return static_cast<ZoPDFJavaScriptCodeEditWidget *>(nullptr);
            }()));
            content->codeEditor()->setPlainText(QStringLiteral("one\ntwo\nthree"));
            content->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        click(editor, "javaScriptEditButton");
        // The script window is closed by now, so the result can be read without waiting.
        QCOMPARE(static_cast<const ZoPDFJavaScriptAction *>(editor.action())->script(),
                 QStringLiteral("one\ntwo\nthree"));
        // The line count follows from the two line breaks in the new script: 2 + 1 = 3.
        QCOMPARE(child<QLineEdit>(editor, "javaScriptLineEdit")->text(), QStringLiteral("3 Line(s)"));
        QTRY_COMPARE(changes.count(), 1);
    }

    // The reset and submit pages hold a field chooser for a document of pages; its changes
    // reach the action.
    void fieldChoosersEditTheSelection()
    {
        FormDocument form("<< /S /ResetForm /Next << /S /SubmitForm /F (http://s/) >> >>");
        const FormHandle handle(form.document.engine());
        Editor editor;
        QSignalSpy changes(&editor, &Editor::sDelayedChangesMade);
        bind(editor, form.document, 0, &handle);
        QTreeWidgetItem *root = tree(editor)->topLevelItem(0);
        tree(editor)->setCurrentItem(root);
        QCOMPARE(shownPage(editor), int(Editor::FormResetPage));
        auto *resetPage = child<QWidget>(editor, "formResetPage");
        // The submit page has a chooser of the same class, so the search is confined to the reset
        // page.
        auto *chooser = resetPage->findChild<ZoPDFAcroFormFieldSelectionWidget *>();
        QVERIFY(chooser);
        // The radio buttons are addressed by position: 1 is the selected fields, 2 all but the
        // selected ones. Checking the caption first makes a changed order fail here and not as a
        // puzzling selection later.
        QCOMPARE(chooser->findChildren<QRadioButton *>().at(1)->text(), QStringLiteral("Reset selected fields"));
        chooser->findChildren<QRadioButton *>().at(1)->click();
        QTreeWidget *fields = chooser->findChild<QTreeWidget *>();
        // The fourth child of the first item is expected to be the field that form.widget(12)
        // returns. A change to the fixture's fields or to their order in the tree has to be
        // followed here.
        fields->topLevelItem(0)->child(3)->setCheckState(0, Qt::Checked);
        // Choosing the mode and ticking the field happen in the same turn of the event loop, so
        // they are announced together.
        QTRY_COMPARE(changes.count(), 1);
        auto *reset = static_cast<const ZoPDFFormResetAction *>(editor.action());
        QCOMPARE(reset->fieldSelection().fieldCount(), 1);
        QCOMPARE(reset->fieldSelection().field(0), form.widget(12));

        tree(editor)->setCurrentItem(root->child(0));
        QCOMPARE(shownPage(editor), int(Editor::FormSubmitPage));
        auto *submitChooser =
            child<QWidget>(editor, "formSubmitPage")->findChild<ZoPDFAcroFormFieldSelectionWidget *>();
        QVERIFY(submitChooser);
        // The submit action names no fields, and the choice just made for the reset action must
        // not show up here.
        QVERIFY(!submitChooser->selection().hasFieldList());
        QCOMPARE(submitChooser->findChildren<QRadioButton *>().at(2)->text(),
                 QStringLiteral("Submit all but selected fields"));

        // Without a document the pages hold no chooser.
        editor.clear();
        QVERIFY(!resetPage->findChild<ZoPDFAcroFormFieldSelectionWidget *>());
        QVERIFY(!editor.action());
    }

    // The open button hands the desktop only web addresses, never a file, a share or a
    // program's own scheme.
    void openButtonOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QByteArray>("uri");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << QByteArray("http://example.com/a b") << true;
        QTest::newRow("https") << QByteArray("https://example.com/") << true;
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << false;
        QTest::newRow("smb") << QByteArray("smb://host/share/x.exe") << false;
        QTest::newRow("custom scheme") << QByteArray("zoapp://run") << false;
        QTest::newRow("mailto with attachment") << QByteArray("mailto:a@b.c?attach=/etc/passwd") << false;
        // The bracket is never closed, so the address is malformed although it begins like a web
        // address.
        QTest::newRow("not a URL") << QByteArray("http://[::1") << false;
    }
    void openButtonOpensOnlyWebAddresses()
    {
        QFETCH(QByteArray, uri);
        QFETCH(bool, opens);
        UrlSpy spy;
        // Handlers are set for the refused schemes as well. If the button let one of them through,
        // the spy would record it and the real desktop would stay untouched.
        const QStringList schemes{"http", "https", "file", "smb", "zoapp", "mailto"};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &spy, "open");
        LinkDocument document({"<< /S /URI /URI (http://a/) >>"});
        Editor editor;
        bind(editor, document, 0);
        tree(editor)->setCurrentItem(tree(editor)->topLevelItem(0));
        // The address is put in through the line edit, so the same valid document serves every
        // row.
        child<QLineEdit>(editor, "uriLineEdit")->setText(QString::fromUtf8(uri));
        click(editor, "uriOpenButton");
        // Done before the comparisons, because a failing one returns at once and would leave the
        // handlers installed for the next row.
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(spy.opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(spy.opened.first().scheme(), QString::fromUtf8(uri.left(uri.indexOf(':'))));
    }

    // The relative path offered for a chosen file starts from the folder of the document
    // whose action is edited, whatever other document is open; a document without a file
    // takes the path as chosen, without a question.
    void relativePathFromTheEditedDocument()
    {
        // The second document is opened after the edited one, so an editor that took its folder
        // from the latest document would offer a different path.
        LinkDocument edited({"<< /S /Launch /F (old.txt) >>"});
        LinkDocument other({"<< /S /Launch /F (other.txt) >>"});
        QDir(edited.dir.path()).mkdir(QStringLiteral("sub"));
        const QString chosen = edited.dir.filePath(QStringLiteral("sub/notes.txt"));
        QFile file(chosen);
        // The file is created, although empty, so that a dialog which insists on an existing file
        // accepts it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        Editor editor;
        bind(editor, edited, 0);
        tree(editor)->setCurrentItem(tree(editor)->topLevelItem(0));
        // Answers the question with yes and keeps its title and text for the checks below.
        ZoTestBoxRecorder boxes({{QStringLiteral("As relative path?"), ZoMessageBoxYes}});
        // Queued before the click for the reason given at the helper: the click is held up by the
        // dialog.
        answerFileDialog(chosen);
        click(editor, "fileBrowseButton");
        QCOMPARE(boxes.titles(), QStringList({"As relative path?"}));
        // The chosen file lies in "sub" below the document's folder, so that folder and the file
        // name are all that remains of the path.
        QVERIFY(boxes.shown.first().text.contains(QStringLiteral("Relative path: sub/notes.txt")));
        QCOMPARE(child<QLineEdit>(editor, "fileLineEdit")->text(), QStringLiteral("sub/notes.txt"));

        // This document exists in memory only, so it has no folder from which a relative path
        // could start.
        ZoPDFDocument unsaved(QStringLiteral("new"), 612, 792, 1);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            editor.setAction(unsaved.engineDocument(), 1, nullptr);
        }
        // The editor holds no action at this point, so the launch action becomes the root and the
        // current item, and its page is the one with the browse button.
        newAction(editor, ZoPDFAction::Launch);
        answerFileDialog(chosen);
        click(editor, "fileBrowseButton");
        // Still the one question from the first half: the recorder is alive and would have noted a
        // second.
        QCOMPARE(boxes.titles().size(), 1);
        QCOMPARE(child<QLineEdit>(editor, "fileLineEdit")->text(), chosen);
    }

    // Every property page in turn, shown in a window: its labels and buttons are drawn.
    void everyPageDrawn()
    {
        FormDocument form;
        // The window is really shown, unlike in the other tests, since this one goes by
        // isVisible() and by painted pixels. It owns the layout and the editor, which are deleted
        // with it.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *editor = new Editor(&window);
        layout->addWidget(editor);
        window.resize(460, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            editor->setAction(form.document.engine(), 2, nullptr);
        }
        QTest::qWait(20);
        // The first action becomes the root, so the loop below finds its page already open and
        // does not add a second go-to.
        newAction(*editor, ZoPDFAction::Goto);
        const QList<QPair<int, int>> kinds{{ZoPDFAction::Goto, Editor::DestinationPage},
                                           {ZoPDFAction::RemoteGoto, Editor::DestinationPage},
                                           {ZoPDFAction::Uri, Editor::UriPage},
                                           {ZoPDFAction::Launch, Editor::LaunchPage},
                                           {ZoPDFAction::Named, Editor::NamedPage},
                                           {ZoPDFAction::FormReset, Editor::FormResetPage},
                                           {ZoPDFAction::FormSubmit, Editor::FormSubmitPage},
                                           {ZoPDFAction::JavaScript, Editor::JavaScriptPage}};
        QTreeWidgetItem *root = tree(*editor)->topLevelItem(0);
        for (const auto &kind : kinds) {
            if (kind.first != ZoPDFAction::Goto) {
                // Selecting the root again makes each new action its direct follow-up; otherwise
                // each would hang below the one before it.
                tree(*editor)->setCurrentItem(root);
                newAction(*editor, kind.first);
            }
            QCOMPARE(shownPage(*editor), kind.second);
            QWidget *page = child<QStackedWidget>(*editor, "actionPropertiesStackedWidget")->currentWidget();
            // Gives the new page time to be laid out and painted before its widgets are examined.
            QTest::qWait(20);
            int checked = 0;
            for (QWidget *widget : page->findChildren<QWidget *>()) {
                if (!widget->isVisible())
                    continue;
                auto *label = qobject_cast<QLabel *>(widget);
                auto *button = qobject_cast<QAbstractButton *>(widget);
                auto *combo = qobject_cast<QComboBox *>(widget);
                // Only widgets with a text or an icon are judged, because an empty label is
                // rightly blank and would fail the pixel check.
                const bool captioned = (label && !label->text().isEmpty()) ||
                                       (button && (!button->text().isEmpty() || !button->icon().isNull())) ||
                                       (combo && !combo->currentText().isEmpty());
                if (!captioned)
                    continue;
                // The page's and the widget's names are put into the message, as the loop would
                // otherwise not tell which one stayed blank.
                QVERIFY2(drawsSomething(widget), qPrintable(page->objectName() + "/" + widget->objectName()));
                ++checked;
            }
            // Without a minimum, a page whose widgets were all hidden or empty would pass with
            // nothing checked.
            QVERIFY2(checked >= 2, qPrintable(page->objectName()));
            // ZO_TEST_SHOTS names a folder for a look at each page.
            if (qEnvironmentVariableIsSet("ZO_TEST_SHOTS"))
                window.grab().save(qEnvironmentVariable("ZO_TEST_SHOTS") + "/" + page->objectName() + ".png");
        }
        // These two headings lie outside the stacked pages, so the loop above does not reach them.
        for (const char *name : {"actionTreeLabel", "actionPropertiesLabel"})
            QVERIFY(drawsSomething(child<QWidget>(*editor, name)));
        // The tree keeps its height, however many actions it holds.
        QCOMPARE(tree(*editor)->height(), 150);
    }
};

// The engine scope is handed to the main function here, so the test class needs neither an engine
// member nor an initTestCase() to check it.
ZO_TEST_MAIN_WITH(TstZoPDFActionTreeEditWidget, ZoPdfTest::EngineScope)

#include "tst_zopdfactiontreeeditwidget.moc"
