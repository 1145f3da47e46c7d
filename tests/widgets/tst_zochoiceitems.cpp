// The ribbon's choosers of one value for the look of comments (note icon, line endings,
// dash pattern) and the comment text-format item against probe commands, the dash-pattern
// variant that reports by signal, and the value choose menu with its command action.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zoiconloader.h"
#include "app/zosettingvalue.h"
#include "tests/support/zotestmain.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zocommenticonpickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentlineendingstylepickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentpopuptextformatcustomribbonitem.h"
#include "widgets/ribbon/zocommentstrokedashpatternpickmenuribbontoolbutton.h"
#include "widgets/ribbon/zostrokedashpatternpickmenuwocribbontoolbutton.h"
#include "widgets/ribbon/zovaluechoosemenu.h"
#include "widgets/ribbon/zovaluechoosercommandaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Ids shared by probes and widgets: a widget whose constructor takes an id must get the one its
// probe is registered under, or the two never meet in the manager.
constexpr ZoCommandId NoteIcon = ZoCommandIds::CommentIcon;
constexpr ZoCommandId LineStart = ZoCommandIds::CommentLineStartStyle;
constexpr ZoCommandId DashPattern = ZoCommandIds::CommentDashPattern;
constexpr ZoCommandId StrokeWidth = ZoCommandIds::CommentStrokeWidth;
constexpr ZoCommandId TextFont = ZoCommandIds::CommentTextFont;
constexpr ZoCommandId TextSize = ZoCommandIds::CommentTextSize;

// Keeps the custom data of each run and publishes it, as the formatting commands do.
class ProbeCommand : public ZoCommand
{
public:
    ProbeCommand(ZoCommandId p_id, ZoCommandContext *p_context) : ZoCommand(p_id, p_context) {}
    // One entry per execution, so the size counts the runs and last() is what the command was
    // given at its latest run.
    QList<QVariantHash> runs;

protected:
    int execute() override
    {
        // Taken at the moment of running, after the widget has written its choice into the data; a
        // later setCustomData() does not alter what is kept here.
        runs.append(customData());
        return ResultDone;
    }
};

// Adds nothing to the base. The probes are built with a pointer to a context, but execute() never
// looks into it.
class Context : public ZoCommandContext
{};

// Renders at one size and in one pixel format, so that comparing two results compares their
// pixels; QImage also counts images of different formats as different.
QImage iconImage(const QIcon &p_icon)
{
    return p_icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Lists all checked entries in menu order, so comparing with a list of one text also proves that
// no second entry is checked.
QStringList checkedTexts(const QMenu *p_menu)
{
    QStringList texts;
    for (const QAction *entry : p_menu->actions()) {
        if (entry->isChecked())
            texts << entry->text();
    }
    return texts;
}

// Gives null when no entry has exactly this text. The callers trigger the result at once, so the
// text they pass has to match the menu's entry.
QAction *entryNamed(const QMenu *p_menu, const QString &p_text)
{
    for (QAction *entry : p_menu->actions()) {
        if (entry->text() == p_text)
            return entry;
    }
    return nullptr;
}

// Answers the next input box with p_text (OK), looking for it every 20 ms.
void answerInputBox(const QString &p_text, int p_tries = 1000)
{
    // Must be called before the click that opens the box: that click returns only once the box is
    // closed, and the timer fires in the event loop the box runs meanwhile. With the default of
    // 1000 tries the search lasts about 20 seconds.
    QTimer::singleShot(20, [p_text, p_tries]() {
        ZoMessageInputBox *box = nullptr;
        // The loop runs to the end without a break; were several boxes visible, the last one
        // listed would be answered.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<ZoMessageInputBox *>(widget); candidate && candidate->isVisible())
                box = candidate;
        }
        if (!box) {
            // Arms a new single shot with one try less; at zero the search ends quietly and the
            // test's own checks have to notice.
            if (p_tries > 0)
                answerInputBox(p_text, p_tries - 1);
            return;
        }
        // The text goes in before the click, because the click closes the box with whatever the
        // field holds then.
        box->lineEdit()->setText(p_text);
        box->okButton()->click();
    });
}

} // namespace

// The tests share one pattern: register a probe, build the widget on the same manager, refresh so
// that the widget's action finds the probe, then drive one side and look at the other.
// setCustomData() on the probe stands for a state published by the program and must show in the
// widget without a run; a choice made in the widget must show as one entry in the probe's runs.
class TstZoChoiceItems : public QObject
{
    Q_OBJECT

    Context context;
    // Replaced for each test function and data row by init() and cleanup(). Declared after the
    // context, so it is destroyed first, while the context its commands were given still exists.
    std::unique_ptr<ZoCommandManager> manager;

    // Registers a probe and returns it for the test to look into. Call it once per id and test,
    // since init() provides a fresh manager; a refused registration gives null.
    ProbeCommand *probe(ZoCommandId p_id)
    {
        auto *command = new ProbeCommand(p_id, &context);
        if (!manager->registerCommand(command)) {
            // Only a refused command is still ours to delete; a registered one is left to the
            // manager, and no test deletes it.
            delete command;
            return nullptr;
        }
        // Reaches only the actions that exist by now. Tests that build their widget afterwards
        // therefore refresh once more.
        manager->refreshCommandActions(false);
        return command;
    }

    // Builds a dash button on the current manager. The caller's pointer is local to the test, so
    // the button is gone before cleanup() takes the manager away.
    std::unique_ptr<ZoCommentStrokeDashPatternPickMenuRibbonToolButton> dashButton(ZoCommandId p_id,
                                                                                   const QVector<float> &p_pattern)
    {
        auto button = std::make_unique<ZoCommentStrokeDashPatternPickMenuRibbonToolButton>(
            nullptr, p_id, manager.get(), QStringLiteral(":img/menu/comment_dashpattern.svg"),
            QStringLiteral("Stroke style"), QStringLiteral("help"), p_pattern);
        // The refresh in probe() ran before this button's action existed, so the action needs one
        // of its own to find the command.
        manager->refreshCommandActions(false);
        return button;
    }

private slots:
    // Qt Test runs none of the test functions when this one fails, so they can rely on an
    // initialized application.
    void initTestCase() { QVERIFY(ZoApplication::instance()->initialize(nullptr)); }
    // Qt Test calls init() and cleanup() around each data row as well, so a row can register an id
    // that the row before it has used.
    void init() { manager = std::make_unique<ZoCommandManager>(nullptr); }
    void cleanup() { manager.reset(); }

    // ---- note icon and line endings -------------------------------------------------

    void noteIcon()
    {
        ProbeCommand *command = probe(NoteIcon);
        // The 9 is the index selected at the start. Indices count from 0 in menu order: 7 is Key,
        // 9 is Note and 13 is Star.
        ZoCommentIconPickMenuRibbonToolButton button(nullptr, 3, manager.get(), 9);
        manager->refreshCommandActions(false);
        ZoMenu *menu = button.iconMenu();
        QCOMPARE(menu->actions().size(), 16);
        QCOMPARE(checkedTexts(menu), QStringList{"Note"});
        // The menu is read straight after this call, with no event loop and no refresh between:
        // publishing has to reach the button synchronously.
        command->setCustomData({{"icon", 13}});
        QCOMPARE(checkedTexts(menu), QStringList{"Star"});
        QCOMPARE(iconImage(button.icon()), iconImage(loadIcon(":img/text_annot/star.svg")));
        // Guards the comparison above: had neither drawing loaded, two blank images would have
        // been equal as well.
        QVERIFY(iconImage(button.icon()) != iconImage(loadIcon(":img/text_annot/note.svg")));
        // Values of another type than int are no icon.
        command->setCustomData({{"icon", 2.0}});
        // Converting 2.0 or "2" to a number would give index 2; the index staying at 13 shows that
        // neither was converted.
        command->setCustomData({{"icon", QStringLiteral("2")}});
        QCOMPARE(button.currentIndex(), 13);
        // A pick keeps the other keys of the action's data.
        command->setCustomData({{"icon", 13}, {"other", 1}});
        entryNamed(menu, "Key")->trigger();
        QCOMPARE(command->runs.size(), 1);
        // Key is index 7, stored as an int, the one type the button accepts when the value is
        // published back.
        QCOMPARE(command->runs.last().value("icon"), QVariant(7));
        QCOMPARE(command->runs.last().value("other"), QVariant(1));
        QCOMPARE(checkedTexts(menu), QStringList{"Key"});
    }

    void lineEnding_data()
    {
        // The styles are 0 to 9 in menu order, with None at 0, Diamond at 3, Open arrow at 4 and
        // Slash at 9.
        QTest::addColumn<QVariant>("style");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("3") << QVariant(3) << QStringList{"Diamond"};
        QTest::newRow("9") << QVariant(9) << QStringList{"Slash"};
        // One past either end is still an int, so it is taken as the current style, but no entry
        // stands for it and the check mark disappears.
        QTest::newRow("10") << QVariant(10) << QStringList();
        QTest::newRow("-1") << QVariant(-1) << QStringList();
        // Ignoring differs from having no entry: the button keeps its starting style 0, so None
        // stays checked instead of nothing.
        QTest::newRow("a double is ignored") << QVariant(5.0) << QStringList{"None"};
    }

    void lineEnding()
    {
        QFETCH(QVariant, style);
        ProbeCommand *command = probe(LineStart);
        // The last argument is the starting style, 0 for None, which the row with the double falls
        // back on.
        ZoCommentLineEndingStylePickMenuRibbonToolButton button(
            nullptr, 3, LineStart, manager.get(), ":img/menu/comment_lineend.svg", "Line start", "help", 0);
        manager->refreshCommandActions(false);
        // Taken before anything is published. Unlike the note icon button, this one keeps its own
        // icon whatever the style, which the comparison further down checks.
        const QImage fixedIcon = iconImage(button.icon());
        QCOMPARE(button.styleMenu()->actions().size(), 10);
        command->setCustomData({{"style", style}});
        QTEST(checkedTexts(button.styleMenu()), "checked");
        QCOMPARE(iconImage(button.icon()), fixedIcon);
        // No row starts at Open arrow, so this pick is a change in each of them, also where no
        // entry was checked.
        entryNamed(button.styleMenu(), "Open arrow")->trigger();
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.last().value("style"), QVariant(4));
    }

    void inertButtons()
    {
        // An id of -1 means no command: such a button gets neither an action nor a menu, and a
        // click on it opens nothing.
        ZoCommentLineEndingStylePickMenuRibbonToolButton ending(nullptr, 3, -1, manager.get(), "", "Line end", "", 0);
        ZoCommentStrokeDashPatternPickMenuRibbonToolButton dash(nullptr, -1, manager.get(), "", "Stroke style", "", {});
        // The two buttons have different types, so both are cast to their common base to share one
        // loop.
        for (QToolButton *button : {static_cast<QToolButton *>(&ending), static_cast<QToolButton *>(&dash)}) {
            QVERIFY(!button->defaultAction() && !button->findChild<ZoCommandAction *>() &&
                    !button->findChild<QMenu *>());
            button->show();
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!QApplication::activePopupWidget());
        }
        // "3 3" is a valid pattern elsewhere; here it is refused because there is no command to
        // run, and the stored pattern stays empty.
        QVERIFY(!dash.enterTypedPattern("3 3"));
        QVERIFY(dash.pattern().isEmpty());
    }

    // ---- dash pattern ---------------------------------------------------------------

    void typedPattern_data()
    {
        QTest::addColumn<QString>("typed");
        // Null and empty differ in this column: QString() marks a text that is refused, while ""
        // is the solid pattern, which is sent. typedPattern() tells them apart with isNull().
        QTest::addColumn<QString>("pattern"); // empty: nothing changes
        QTest::addColumn<int>("currentRow");
        // White space separates the lengths and the comma is the decimal sign, so "6,2 7,2" is the
        // two lengths 6.2 and 7.2. In the stored text a bar precedes each length, and whole
        // numbers are written without decimals, as in "|5|3". Row -1 means that no preset matches.
        QTest::newRow("6,2 7,2") << "6,2 7,2"
                                 << "|6.200000|7.200000" << -1;
        // Read as the single length 5.3, which makes no dash pattern; the result is solid, the
        // entry at row 0.
        QTest::newRow("5,3 is one length: solid") << "5,3"
                                                  << "" << 0;
        QTest::newRow("two spaces") << "5  3"
                                    << "|5|3" << -1;
        QTest::newRow("tab") << "5\t3"
                             << "|5|3" << -1;
        QTest::newRow("line break") << "5\n3"
                                    << "|5|3" << -1;
        QTest::newRow("four lengths") << " 9 3 5 3 "
                                      << "|9|3|5|3" << -1;
        QTest::newRow("3 3 is preset 1") << "3 3"
                                         << "|3|3" << 1;
        QTest::newRow("nothing typed: solid") << ""
                                              << "" << 0;
        // From here on the text is refused as a whole: the command does not run, and the list
        // stays at row 2, the 5 5 preset the test starts from.
        QTest::newRow("letters") << "abc" << QString() << 2;
        QTest::newRow("number and letter") << "5 3x" << QString() << 2;
        QTest::newRow("negative") << "-3 2" << QString() << 2;
        QTest::newRow("all zero") << "0 0" << QString() << 2;
        QTest::newRow("infinite") << "inf 3" << QString() << 2;
        QTest::newRow("semicolon") << "5;3" << QString() << 2;
    }

    void typedPattern()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        ProbeCommand *command = probe(DashPattern);
        auto button = dashButton(DashPattern, {5, 5});
        // Publishes the pattern the button already has, together with a foreign key, so that a run
        // can show that the other keys survive.
        command->setCustomData({{"pattern", "|5|5"}, {"other", 1}});
        QCOMPARE(button->patternList()->currentRow(), 2);
        // isEmpty() would be wrong here: it would take the rows that expect the solid pattern for
        // refused ones.
        const bool changes = !pattern.isNull();
        QCOMPARE(button->enterTypedPattern(typed), changes);
        QCOMPARE(command->runs.size(), changes ? 1 : 0);
        if (changes) {
            QCOMPARE(command->runs.last().value("pattern").toString(), pattern);
            QCOMPARE(command->runs.last().value("other"), QVariant(1));
        }
        // Also checked for refused texts, where the row has to be the one from before the entry.
        QTEST(button->patternList()->currentRow(), "currentRow");
    }

    void customButtonAsks()
    {
        ProbeCommand *command = probe(DashPattern);
        auto button = dashButton(DashPattern, {});
        answerInputBox("9 3 5 3");
        // Opens the modal input box and returns after the timer above has answered it, so the run
        // can be checked at once.
        button->customButton()->click();
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.last().value("pattern").toString(), QStringLiteral("|9|3|5|3"));
    }

    void presetChoice()
    {
        ProbeCommand *command = probe(DashPattern);
        auto button = dashButton(DashPattern, {});
        // Solid at row 0 and seven dash presets below it.
        QCOMPARE(button->patternList()->count(), 8);
        QCOMPARE(button->patternList()->currentRow(), 0);
        // Setting the row from code counts as a choice here, just like a click, and runs the
        // command once.
        button->patternList()->setCurrentRow(5);
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.last().value("pattern").toString(), QStringLiteral("|5|3|3|3"));
        QCOMPARE(button->pattern(), (QVector<float>{5, 3, 3, 3}));
        // The current entry again is no choice.
        button->patternList()->setCurrentRow(5);
        QCOMPARE(command->runs.size(), 1);
    }

    void appliedPattern_data()
    {
        // The button starts with 3 3, row 1. A readable pattern moves the selection, to -1 if no
        // preset has it; a value that cannot be read leaves it at 1.
        QTest::addColumn<QVariant>("pattern");
        QTest::addColumn<int>("currentRow");
        QTest::newRow("empty: solid") << QVariant(QString()) << 0;
        QTest::newRow("|4|4: none") << QVariant("|4|4") << -1;
        QTest::newRow("|9|3|3|3") << QVariant("|9|3|3|3") << 7;
        QTest::newRow("unreadable keeps") << QVariant("|a|b") << 1;
        QTest::newRow("not a string") << QVariant(3) << 1;
    }

    void appliedPattern()
    {
        QFETCH(QVariant, pattern);
        ProbeCommand *command = probe(DashPattern);
        auto button = dashButton(DashPattern, {3, 3});
        QCOMPARE(button->patternList()->currentRow(), 1);
        command->setCustomData({{"pattern", pattern}});
        QTEST(button->patternList()->currentRow(), "currentRow");
        // Publishing moves the list's current row, and a moved row is otherwise a choice; without
        // this distinction a published pattern would run the command again.
        QVERIFY(command->runs.isEmpty());
    }

    void wocPattern_data()
    {
        QTest::addColumn<QString>("typed");
        // The lengths the signal carries. For a refused text that is the old pattern 7 7, since
        // this variant reports after the box closes even when nothing changed.
        QTest::addColumn<QVector<float>>("reported");
        QTest::newRow("5 3") << "5 3" << QVector<float>{5, 3};
        // One length makes no dash pattern, so the solid line is reported as an empty list.
        QTest::newRow("4: solid") << "4" << QVector<float>{};
        QTest::newRow("5;3 keeps") << "5;3" << QVector<float>{7, 7};
        QTest::newRow("0 0 keeps") << "0 0" << QVector<float>{7, 7};
    }

    void wocPattern()
    {
        QFETCH(QString, typed);
        ZoStrokeDashPatternPickMenuWOCRibbonToolButton button(nullptr, ":img/menu/comment_dashpattern.svg",
                                                              "Stroke style", {7, 7});
        // The starting pattern 7 7 is the preset at row 3.
        QCOMPARE(button.patternList()->currentRow(), 3);
        QSignalSpy changes(&button, &ZoStrokeDashPatternPickMenuWOCRibbonToolButton::sDashPatternChanged);
        answerInputBox(typed);
        button.customButton()->click();
        // One report in all rows, the refused texts included, where the comment button would run
        // nothing.
        QCOMPARE(changes.size(), 1);
        QTEST(changes.first().first().value<QVector<float>>(), "reported");
        // A preset reports its lengths; setting a text is no report.
        button.patternList()->setCurrentRow(1);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.last().first().value<QVector<float>>(), (QVector<float>{3, 3}));
        // Moves the selection to the preset 9 9 at row 4; the count at the end of the test shows
        // that this made no report.
        button.setDashPatternText("|9|9");
        QCOMPARE(button.patternList()->currentRow(), 4);
        button.setDashPatternText("");
        QCOMPARE(button.patternList()->currentRow(), 0);
        QCOMPARE(changes.size(), 2);
    }

    // ---- comment text format --------------------------------------------------------

    void textSizeShown_data()
    {
        QTest::addColumn<double>("size");
        // Whole sizes show without decimals and others with two, after a comma. Zero and negative
        // sizes are no usable size, and the field shows 10 for them.
        QTest::addColumn<QString>("shown");
        QTest::newRow("10.5") << 10.5 << "10,50";
        QTest::newRow("12") << 12.0 << "12";
        QTest::newRow("0") << 0.0 << "10";
        QTest::newRow("-3") << -3.0 << "10";
    }

    void textSizeShown()
    {
        QFETCH(double, size);
        ProbeCommand *command = probe(TextSize);
        ZoCommentPopupTextFormatCustomRibbonItem item(nullptr, manager.get());
        manager->refreshCommandActions(false);
        command->setCustomData({{"size", size}});
        QTEST(item.sizeBox()->lineEdit()->text(), "shown");
        // An int is no size.
        command->setCustomData({{"size", 20}});
        // Had the int been taken, the field would show 20; it has to keep the text from before.
        QTEST(item.sizeBox()->lineEdit()->text(), "shown");
        QVERIFY(command->runs.isEmpty());
    }

    void textSizeEntered()
    {
        ProbeCommand *command = probe(TextSize);
        ZoCommentPopupTextFormatCustomRibbonItem item(nullptr, manager.get());
        manager->refreshCommandActions(false);
        command->setCustomData({{"size", 12.0}, {"other", 1}});
        item.show();
        // The box is enabled once its action has found the command; keys sent to a disabled field
        // would have no effect.
        QTRY_VERIFY(item.sizeBox()->isEnabled());
        QLineEdit *field = item.sizeBox()->lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Typing runs nothing; an emptied field left is no size.
        QTest::keyClick(field, Qt::Key_Return);
        // Return on the emptied field ends the entry, but there is no number to pass on.
        QVERIFY(command->runs.isEmpty());
        QTest::keyClicks(field, "14,5");
        QVERIFY(command->runs.isEmpty());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(command->runs.size(), 1);
        // The comma text "14,5" arrives as the double 14.5, the type the box accepts when a size
        // is published.
        QCOMPARE(command->runs.last().value("size"), QVariant(14.5));
        QCOMPARE(command->runs.last().value("other"), QVariant(1));
        // Leaving the field afterwards is no second entry; letters do not go in.
        field->clearFocus();
        // Sent to the field itself, so the letters reach it although the focus has gone. The text
        // stays "14,50", the entered size written with two decimals.
        QTest::keyClicks(field, "ab");
        QCOMPARE(field->text(), QStringLiteral("14,50"));
        // QLineEdit reports editing as finished on Return and again when the focus leaves; the
        // second report must not run the command again.
        QCOMPARE(command->runs.size(), 1);
    }

    void textFontPublished()
    {
        ProbeCommand *command = probe(TextFont);
        ZoCommentPopupTextFormatCustomRibbonItem item(nullptr, manager.get());
        manager->refreshCommandActions(false);
        // Only the font command is registered here, and the two boxes follow their own commands:
        // the size box stays disabled.
        QVERIFY(item.fontBox()->isEnabled() && !item.sizeBox()->isEnabled());
        // Debian has no Arial: the box shows the family fontconfig puts in its place, and
        // that is no choice of the user.
        command->setCustomData({{"font", "Arial"}});
        command->setCustomData({{"font", ""}});
        command->setCustomData({{"font", "DejaVu Serif"}});
        QCOMPARE(item.fontBox()->currentFont().family(), QStringLiteral("DejaVu Serif"));
        // Covers all three published names: the box changing its font in response must not pass
        // for a choice.
        QVERIFY(command->runs.isEmpty());
        // A choice runs the command with the chosen family as it stands.
        item.fontBox()->setCurrentFont(QFont("DejaVu Sans"));
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.last().value("font").toString(), QStringLiteral("DejaVu Sans"));
    }

    // ---- value choose menu ----------------------------------------------------------

    void valueMenu_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("customText");
        // A value very close to a preset counts as that preset, while 1.006 is too far from 1 and
        // goes into the custom field, rounded to 1,01.
        QTest::newRow("2.000001 checks 2") << 2.000001 << false << QStringList{"2"} << "";
        QTest::newRow("3 is custom") << 3.0 << false << QStringList() << "3";
        QTest::newRow("1.006 at 2 decimals is custom") << 1.006 << false << QStringList() << "1,01";
        // 15 lies above the maximum of 10 set in the test, so it is shown neither as a preset nor
        // as a custom value.
        QTest::newRow("out of the limits") << 15.0 << true << QStringList() << "";
    }

    void valueMenu()
    {
        QFETCH(double, value);
        ZoValueChooseMenu::Options options;
        options.limited = QTest::currentDataTag() == QByteArray("out of the limits") ? true : false;
        options.maximum = 10.0;
        ZoValueChooseMenu menu(nullptr, {1, 2, 5}, 0.0, options);
        menu.setValue(value);
        // Stands for opening the menu, so its entries can be read without a popup on screen.
        emit menu.aboutToShow();
        QTEST(checkedTexts(&menu), "checked");
        QTEST(menu.customLineEdit()->text(), "customText");
        // The custom check mark and its field go together: one is set exactly when the other holds
        // a text.
        QCOMPARE(menu.customCheck()->isChecked(), !menu.customLineEdit()->text().isEmpty());
        QVERIFY(!menu.customOkButton()->isEnabled());
    }

    void valueChoices_data()
    {
        QTest::addColumn<QString>("typed");
        // In points, 72 to the inch: 2 cm is 2 / 2.54 * 72 = 56.6929. A typed unit overrides the
        // display unit, so "20 mm" gives the same. 15 cm exceeds the maximum of 10 cm and is cut
        // to 283.465.
        QTest::addColumn<double>("chosen"); // -1: no choice
        QTest::newRow("2 in the display unit (cm)") << "2" << 56.6929;
        QTest::newRow("20 mm") << "20 mm" << 56.6929;
        QTest::newRow("comma") << "0,5" << 14.1732;
        QTest::newRow("limited") << "15" << 283.465;
        QTest::newRow("abc") << "abc" << -1.0;
    }

    void valueChoices()
    {
        QFETCH(QString, typed);
        QFETCH(double, chosen);
        // Set before the menu is built, since the labels and the meaning of a bare number depend
        // on it.
        zoSetSettingValue("measure/unit", 1);
        ZoValueChooseMenu::Options options;
        // Does not round the choice: 0,5 cm has to come out as 14.1732, not as 14.
        options.decimals = 0;
        options.isLength = true;
        options.limited = true;
        options.maximum = 283.465; // 10 cm
        ZoValueChooseMenu menu(nullptr, {28.3465, 56.693}, 28.3465, options);
        emit menu.aboutToShow();
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("1 cm"));
        QCOMPARE(checkedTexts(&menu), QStringList{"1 cm"});
        QSignalSpy choices(&menu, &ZoValueChooseMenu::sValueChoosen);
        // popup() returns at once, unlike exec(), so the test can go on to type into the open
        // menu.
        menu.popup(QPoint(0, 0));
        QTRY_VERIFY(menu.isVisible());
        menu.customCheck()->click();
        QVERIFY(checkedTexts(&menu).isEmpty() && menu.customCheck()->isChecked());
        QTest::keyClicks(menu.customLineEdit(), typed);
        // Any text enables OK, "abc" too; whether it is a number is decided on entry, and then the
        // menu closes without a choice.
        QVERIFY(menu.customOkButton()->isEnabled());
        QTest::keyClick(menu.customLineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!menu.isVisible());
        QCOMPARE(choices.size(), chosen < 0 ? 0 : 1);
        if (chosen >= 0) {
            // The signal carries the value before the choice first and the chosen value second.
            QCOMPARE(choices.first().at(0).toDouble(), 28.3465);
            // The expected numbers are rounded to four decimals, hence the tolerance.
            QVERIFY(qAbs(choices.first().at(1).toDouble() - chosen) < 0.001);
        }
        // A preset is a choice too.
        menu.actions().at(1)->trigger();
        QCOMPARE(choices.last().at(1).toDouble(), 56.693);
        zoSetSettingValue("measure/unit", QVariant());
    }

    void valueChooserAction()
    {
        ProbeCommand *command = probe(StrokeWidth);
        // Owns the action and lives on the stack, so the action is deleted at the end of the test,
        // before cleanup() removes the manager.
        QWidget owner;
        ZoValueChooseMenu::Options options;
        auto *action = new ZoValueChooserCommandAction(&owner, manager.get(), StrokeWidth, QIcon(), "Width",
                                                       "stroke_width", {1, 2, 5}, 1.0, options);
        // Adding the action makes the manager serve it without taking it over: its parent stays
        // the owner.
        manager->addCommandAction(action);
        manager->refreshCommandActions(false);
        QCOMPARE(action->parent(), &owner);
        command->setCustomData({{"stroke_width", 5.0}, {"other", 1}});
        QCOMPARE(action->valueMenu()->currentValue(), 5.0);
        command->setCustomData({{"stroke_width", "thick"}});
        // A text is no width, so the menu keeps the 5.0 published before.
        QCOMPARE(action->valueMenu()->currentValue(), 5.0);
        action->valueMenu()->actions().at(1)->trigger();
        QCOMPARE(command->runs.size(), 1);
        // Compares the whole data: the choice replaces "thick", and "other" is missing because the
        // second setCustomData() replaced the first data completely.
        QCOMPARE(command->runs.last(), (QVariantHash{{"stroke_width", 2.0}}));
    }
};

ZO_TEST_MAIN(TstZoChoiceItems)
#include "tst_zochoiceitems.moc"
