// The ribbon's page-number, zoom and search items against probe commands: what they show
// of the published state, what they ask for when the user types, and the search options.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "tests/support/zotestmain.h"
#include "widgets/ribbon/zopagenrcustomribbonitem.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"
#include "widgets/ribbon/zoviewscalecustomribbonitem.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

namespace {

// Runs the ribbon items against a real ZoCommandManager that holds probe commands in place of the
// program's own. Data is followed in both directions: typing, clicking or choosing in an item has
// to end in a run the probe records, and custom data set on a probe has to appear in the item's
// fields. The manager is new for each test function and data row, so runs never carry over, while
// the application object and its settings last for the whole program. Where a test uses a probe,
// it registers it before building the item, except in buttonsFollowTheirCommands(), where the late
// arrival is the point.
constexpr ZoCommandId JumpToPage = ZoCommandIds::JumpToPage;
constexpr ZoCommandId JumpNext = ZoCommandIds::JumpToNextPage;
constexpr ZoCommandId ScaleTo = ZoCommandIds::ZoomTo;
constexpr ZoCommandId SearchNext = ZoCommandIds::SearchNext;

// Keeps the custom data of each run.
class ProbeCommand : public ZoCommand
{
public:
    ProbeCommand(ZoCommandId p_id, ZoCommandContext *p_context) : ZoCommand(p_id, p_context) {}
    // One entry per execution, oldest first, so the size tells how often an item asked and the
    // entry tells with what.
    QList<QVariantHash> runs;

protected:
    int execute() override
    {
        // Copied at the moment of the run: the custom data also carries published state and may be
        // replaced later.
        runs.append(customData());
        return ResultDone;
    }
};

class Context : public ZoCommandContext
{
};

} // namespace

class TstZoRibbonItems : public QObject
{
    Q_OBJECT

    Context context;
    // Declared after context, so it is destroyed first and the commands' context outlives the
    // manager.
    std::unique_ptr<ZoCommandManager> manager;

    // Registers a recording command under p_id with the current manager. A refused command still
    // belongs to this function, which deletes it and returns null; an accepted one is not deleted
    // here, and the tests keep just a plain pointer to it.
    ProbeCommand *probe(ZoCommandId p_id)
    {
        auto *command = new ProbeCommand(p_id, &context);
        if (!manager->registerCommand(command)) {
            delete command;
            return nullptr;
        }
        return command;
    }

    // Replaces the field's content through key events rather than setText(), so that the field's
    // own input checks see the characters one by one and Return ends the edit as it does for a
    // user. Selecting all and pressing Backspace empties the field first; with an empty p_text the
    // Return therefore arrives in an empty field.
    static void type(QLineEdit *p_field, const QString &p_text)
    {
        p_field->setFocus();
        p_field->selectAll();
        QTest::keyClick(p_field, Qt::Key_Backspace);
        QTest::keyClicks(p_field, p_text);
        QTest::keyClick(p_field, Qt::Key_Return);
    }

private slots:
    void initTestCase() { QVERIFY(ZoApplication::instance()->initialize(nullptr)); }
    // Qt Test calls init() and cleanup() around every data row too, not just once per test
    // function.
    void init() { manager = std::make_unique<ZoCommandManager>(nullptr); }
    void cleanup() { manager.reset(); }

    void typedPageNumberJumps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pageIndex");
        QTest::newRow("5") << "5" << 4;
        // The field counts pages from 1 and the command from 0, so 0 becomes 0 - 1 = -1 and is
        // sent on unclamped.
        QTest::newRow("0 is passed on, the view limits it") << "0" << -1;
        QTest::newRow("seven digits") << "1234567" << 1234566;
    }

    void typedPageNumberJumps()
    {
        QFETCH(QString, typed);
        QFETCH(int, pageIndex);
        ProbeCommand *jump = probe(JumpToPage);
        // The window owns the item and lives on the stack, so both are gone before cleanup() drops
        // the manager the item was given.
        QWidget window;
        auto *item = new ZoPageNrCustomRibbonItem(&window, manager.get(), true);
        window.show();
        // Keyboard focus needs an active window; without this wait setFocus() in type() might not
        // take effect yet.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(item->pageNumberField(), typed);
        QCOMPARE(jump->runs.size(), 1);
        // The stored type is checked by itself because toInt() would also convert a string such as
        // "4".
        QCOMPARE(jump->runs.first().value("page_nr").userType(), int(QMetaType::Int));
        QCOMPARE(jump->runs.first().value("page_nr").toInt(), pageIndex);
    }

    void pageFieldTakesDigitsOnly()
    {
        ProbeCommand *jump = probe(JumpToPage);
        QWidget window;
        auto *item = new ZoPageNrCustomRibbonItem(&window, manager.get(), true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(item->pageNumberField(), "12a345678");
        // The letter is dropped and typing goes on after it; the 8 would be the eighth digit and
        // is refused, which leaves 1234567.
        QCOMPARE(item->pageNumberField()->text(), QStringLiteral("1234567"));
        QCOMPARE(jump->runs.size(), 1);
        // An empty field asks for nothing.
        type(item->pageNumberField(), QString());
        QCOMPARE(jump->runs.size(), 1);
    }

    void publishedPageShown()
    {
        ProbeCommand *jump = probe(JumpToPage);
        ZoPageNrCustomRibbonItem item(nullptr, manager.get(), true);
        // Published page numbers count from 0 and are shown from 1, so 0 reads "1"; the page count
        // is shown as it is.
        jump->setCustomData({{"page_nr", 0}, {"page_count", 12}});
        QCOMPARE(item.pageNumberField()->text(), QStringLiteral("1"));
        QCOMPARE(item.pageCountField()->text(), QStringLiteral("12"));
        // Each key on its own; a value of another type is left out.
        jump->setCustomData({{"page_nr", 6}, {"page_count", QStringLiteral("x")}});
        // Index 6 reads "7", while the count keeps its 12 because "x" is a string and not a
        // number.
        QCOMPARE(item.pageNumberField()->text(), QStringLiteral("7"));
        QCOMPARE(item.pageCountField()->text(), QStringLiteral("12"));
    }

    void buttonsFollowTheirCommands()
    {
        ZoPageNrCustomRibbonItem withEnds(nullptr, manager.get(), true);
        ZoPageNrCustomRibbonItem withoutEnds(nullptr, manager.get(), false);
        // Collects the tool buttons in layout order and skips the other widgets. Hidden buttons
        // are counted as well, so the positions are the same with and without the end buttons.
        auto buttons = [](QWidget &p_item) {
            QList<QToolButton *> list;
            auto *layout = p_item.layout();
            for (int index = 0; index < layout->count(); ++index)
                if (auto *button = qobject_cast<QToolButton *>(layout->itemAt(index)->widget()))
                    list.append(button);
            return list;
        };
        QCOMPARE(buttons(withEnds).size(), 4);
        // The items are never shown, so isVisible() would be false for all buttons; isVisibleTo()
        // tells whether the button would appear if its item did.
        QVERIFY(!buttons(withoutEnds).first()->isVisibleTo(&withoutEnds));
        QVERIFY(buttons(withoutEnds).at(1)->isVisibleTo(&withoutEnds));
        // No command yet: greyed; once the command is there, usable and fired by its button.
        QToolButton *next = buttons(withEnds).at(2);
        QVERIFY(!next->isEnabled());
        ProbeCommand *command = probe(JumpNext);
        // The command was registered after the item was built; the button's state is checked after
        // this refresh of the actions.
        manager->refreshCommandActions(false);
        QVERIFY(next->isEnabled());
        next->click();
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(next->defaultAction()->shortcut(), QKeySequence::fromString("Ctrl+PgDown"));
    }

    void zoomPresets()
    {
        ZoViewScaleCustomRibbonItem item(nullptr, manager.get());
        QStringList texts;
        for (int index = 0; index < item.zoomBox()->count(); ++index)
            texts.append(item.zoomBox()->itemText(index));
        // The texts use a decimal comma and two decimals for fractions, none for whole
        // percentages. chosenPresetScales() looks a preset up by such a text, so a change of
        // format shows there too.
        QCOMPARE(texts.size(), 24);
        QVERIFY(texts.contains("6,25%"));
        QVERIFY(texts.contains("12,50%"));
        QVERIFY(texts.contains("66,70%"));
        QVERIFY(texts.contains("100%"));
        QCOMPARE(texts.first(), QStringLiteral("1%"));
        QCOMPARE(texts.last(), QStringLiteral("8000%"));
    }

    void typedZoomScales_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("scale");
        QTest::newRow("blank and percent") << "150 %" << 1.5;
        QTest::newRow("percent") << "150%" << 1.5;
        QTest::newRow("number") << "150" << 1.5;
        // Comma and point both work as the decimal sign, and the percent sign may be missing:
        // "12,5" is 12.5 / 100 = 0.125.
        QTest::newRow("comma") << "12,5" << 0.125;
        QTest::newRow("point") << "66.7" << 0.667;
        QTest::newRow("comma and percent") << "6,25%" << 0.0625;
    }

    void typedZoomScales()
    {
        QFETCH(QString, typed);
        QFETCH(double, scale);
        ProbeCommand *zoom = probe(ScaleTo);
        QWidget window;
        auto *item = new ZoViewScaleCustomRibbonItem(&window, manager.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(item->zoomBox()->lineEdit(), typed);
        // Looks at the last run and leaves the number of runs open; oneReturnOneZoom() is the test
        // that counts them.
        QVERIFY(!zoom->runs.isEmpty());
        QCOMPARE(zoom->runs.last().value("scale").userType(), int(QMetaType::Double));
        // The scale comes from a division by 100, so it is compared with a tolerance instead of
        // exactly.
        QVERIFY(qFuzzyCompare(zoom->runs.last().value("scale").toDouble(), scale));
    }

    void zoomRejectsLetters()
    {
        ProbeCommand *zoom = probe(ScaleTo);
        QWidget window;
        auto *item = new ZoViewScaleCustomRibbonItem(&window, manager.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(item->zoomBox()->lineEdit(), "1x5");
        QCOMPARE(zoom->runs.size(), 1);
        // The x is refused and the digits around it join to 15, hence 0.15.
        QVERIFY(qFuzzyCompare(zoom->runs.first().value("scale").toDouble(), 0.15));
        // A lone percent sign is no number: nothing runs, the text stays.
        type(item->zoomBox()->lineEdit(), "%");
        QCOMPARE(zoom->runs.size(), 1);
        QCOMPARE(item->zoomBox()->lineEdit()->text(), QStringLiteral("%"));
    }

    // Qt's editable box reports the end of an edit twice for one Return; the zoom is asked
    // for once.
    void oneReturnOneZoom()
    {
        ProbeCommand *zoom = probe(ScaleTo);
        QWidget window;
        auto *item = new ZoViewScaleCustomRibbonItem(&window, manager.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(item->zoomBox()->lineEdit(), "200");
        QCOMPARE(zoom->runs.size(), 1);
        // Leaving the field after that asks for nothing more.
        item->zoomBox()->lineEdit()->clearFocus();
        QCOMPARE(zoom->runs.size(), 1);
    }

    void chosenPresetScales()
    {
        ProbeCommand *zoom = probe(ScaleTo);
        ZoViewScaleCustomRibbonItem item(nullptr, manager.get());
        // No window or key press is involved: setCurrentIndex() emits currentIndexChanged but not
        // activated, and this alone has to start the zoom.
        item.zoomBox()->setCurrentIndex(item.zoomBox()->findText("6,25%"));
        QCOMPARE(zoom->runs.size(), 1);
        QVERIFY(qFuzzyCompare(zoom->runs.first().value("scale").toDouble(), 0.0625));
    }

    void publishedZoomShown_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << 1.0 << "100%";
        QTest::newRow("0.5") << 0.5 << "50%";
        QTest::newRow("0.667") << 0.667 << "66,70%";
        // 1.2345 * 100 = 123.45, shown with both decimals, whereas 0.5 gives a plain 50%.
        QTest::newRow("1.2345") << 1.2345 << "123,45%";
    }

    void publishedZoomShown()
    {
        QFETCH(double, scale);
        QFETCH(QString, shown);
        ProbeCommand *zoom = probe(ScaleTo);
        ZoViewScaleCustomRibbonItem item(nullptr, manager.get());
        zoom->setCustomDataValue("scale", scale);
        QCOMPARE(item.zoomBox()->lineEdit()->text(), shown);
        // Showing the view's zoom asks for nothing.
        QVERIFY(zoom->runs.isEmpty());
    }

    void returnInSearchFieldSearchesForward()
    {
        ProbeCommand *next = probe(SearchNext);
        QWidget window;
        auto *item = new ZoSearchTextCustomRibbonToolButton(&window, manager.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(item->lineEdit(), "needle");
        QCOMPARE(next->runs.size(), 1);
        // The probe shows that a search was started; the text to look for is read from the item
        // itself.
        QCOMPARE(item->searchText(), QStringLiteral("needle"));
    }

    void searchFieldFocus()
    {
        QWidget window;
        auto *other = new QLineEdit(&window);
        auto *item = new ZoSearchTextCustomRibbonToolButton(&window, manager.get());
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(other);
        window.layout()->addWidget(item);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        item->lineEdit()->setText("abcdef");
        // Moves the focus away first, so that the next call has to fetch it and select the old
        // text, ready to be typed over.
        other->setFocus();
        item->focusSearchField();
        QTRY_VERIFY(item->lineEdit()->hasFocus());
        QCOMPARE(item->lineEdit()->selectedText(), QStringLiteral("abcdef"));
        // A field that has the focus keeps its cursor.
        item->lineEdit()->setCursorPosition(2);
        item->focusSearchField();
        QVERIFY(!item->lineEdit()->hasSelectedText());
        QCOMPARE(item->lineEdit()->cursorPosition(), 2);
        other->setFocus();
        // Clearing the text also brings the focus back to the field from the other one.
        item->clearSearchText();
        QTRY_VERIFY(item->lineEdit()->hasFocus());
        QVERIFY(item->searchText().isEmpty());
    }

    void searchOptionsAreSettings()
    {
        ZoSettings *settings = ZoApplication::instance()->settings();
        // The settings belong to the application and are not renewed by init(), so the starting
        // values are written here, before the item is built and its menu entries are read.
        settings->setValue("search/match_case", true);
        settings->setValue("search/match_whole_words", false);
        ZoSearchTextCustomRibbonToolButton item(nullptr, manager.get());
        const QList<QAction *> entries = item.optionsButton()->menu()->actions();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.at(1)->text(), QStringLiteral("Match case"));
        QVERIFY(entries.at(1)->isChecked());
        QVERIFY(!entries.at(0)->isChecked());
        entries.at(1)->trigger();
        // trigger() flips a checkable entry, so match_case goes from true to false, and the new
        // value is in the settings at once.
        QCOMPARE(settings->value("search/match_case").toBool(), false);
        entries.at(3)->trigger();
        QCOMPARE(settings->value("search/search_annot_text").toBool(), true);
    }
};

ZO_TEST_MAIN(TstZoRibbonItems)

#include "tst_zoribbonitems.moc"
