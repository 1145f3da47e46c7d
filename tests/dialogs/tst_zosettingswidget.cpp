// The settings dialog as a user works it: what each page shows of the stored settings and
// writes back, Apply following the edits, Apply and Restore defaults, and every way of
// closing it, none of which may lose or half-write what the user set.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "dialogs/zosettingswidget.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The running program's own store. Tests write it to prepare a case and read it to see what the
// dialog has really applied; until then the dialog edits a working copy.
ZoSettings *live()
{
    return ZoApplication::instance()->settings();
}

template <typename Widget>
Widget *child(const QWidget *p_parent, const char *p_name)
{
    // The lookup goes by type as well as name, and a miss ends the program, so the result needs no
    // null check.
    auto *widget = p_parent->findChild<Widget *>(QLatin1String(p_name));
    if (!widget)
        qFatal("no child %s", p_name);
    return widget;
}

QPushButton *button(const QWidget *p_dialog, const char *p_name)
{
    return child<QPushButton>(p_dialog, p_name);
}

// A click on the round mark or the box, which is where these buttons take clicks.
void clickMark(QAbstractButton *p_button)
{
    // Clicks 6 pixels from the left edge, halfway down; the centre of a wide button could miss its
    // label.
    QTest::mouseClick(p_button, Qt::LeftButton, Qt::NoModifier, QPoint(6, p_button->height() / 2));
}

// Answers the program's message boxes as they appear, with the queued answers in turn
// (OK where none is queued), and keeps what each one said.
class BoxAnswerer : public QObject
{
public:
    // A message box blocks the code that opened it, so the answer has to come from a timer running
    // in the box's own event loop. Create the answerer before the action that raises the box.
    BoxAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, [this]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // Boxes already dealt with may stay visible for another turn. Without this check
                // one box could use up two queued answers.
                if (!box || !box->isVisible() || answered.contains(box))
                    continue;
                answered.append(box);
                said << box->windowTitle() + QStringLiteral(": ") + box->textLabel()->text();
                const int answer = answers.isEmpty() ? int(ZoMessageBoxOk) : answers.takeFirst();
                // The pointer is null for the answer 0 and also when the box has no such button.
                // Either way the box is closed, so the code waiting on it goes on.
                if (QPushButton *pressed = answer ? box->button(answer) : nullptr)
                    QTest::mouseClick(pressed, Qt::LeftButton);
                else
                    box->close();
            }
        });
        timer.start(10);
    }
    // 0 closes the box without a button.
    QList<int> answers;
    // One "title: text" entry per box, so a single comparison checks both the wording and the
    // number of boxes.
    QStringList said;

private:
    QTimer timer;
    // Entries turn null when a box is destroyed, so a later box at the same address still gets its
    // answer.
    QList<QPointer<QWidget>> answered;
};

// The comparison is exact, so the line breaks, including the last one, belong to the expected
// text.
const QString closeQuestion =
    QStringLiteral("Warning: You have made changes to some settings.\n\nDo you want to apply them before closing?\n");
const QString emptyNameError = QStringLiteral("Error: User name cannot be empty.");

} // namespace

// Three stores have to be kept apart: the live settings, the dialog's working copy and the
// throwaway copy made by stored(). A test usually prepares the live store, calls open(), works the
// widgets and compares the stores; cleanup() then destroys the window.
class TstZoSettingsWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZoCustomTitlebarWindow> windowOwner;
    // Watches the window that windowOwner holds and turns null when it is deleted, so tests can
    // ask about the window after a close.
    QPointer<ZoCustomTitlebarWindow> window;
    QPointer<ZoSettingsWidget> dialog;
    // Belongs to the test object because the languages loaded from it serve the whole run; the
    // folder is removed together with the object.
    QTemporaryDir languages;

    // The dialog in its title-bar window, as the settings command shows it.
    void open()
    {
        // Assigning a new window destroys one left from an earlier open().
        windowOwner = std::make_unique<ZoCustomTitlebarWindow>(nullptr);
        window = windowOwner.get();
        // Built without a parent and then handed to the window. The tests never delete it
        // themselves; they only reset the window.
        dialog = new ZoSettingsWidget(nullptr);
        window->setContentWidget(dialog);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // One turn of the change detection, without waiting for its timer.
    void tick() { QVERIFY(QMetaObject::invokeMethod(dialog, "onSettingsChangedTimerTimeout")); }

    // What the dialog would write, without writing it anywhere that counts.
    std::unique_ptr<ZoSettings> stored()
    {
        // Begins as a copy of the live store, so keys the dialog does not write keep their live
        // values, and the live store itself is not touched.
        auto target = std::make_unique<ZoSettings>(*live());
        dialog->storeSettings(target.get());
        return target;
    }

    QRadioButton *unitButton(int p_unit)
    {
        // The number in the object name is the value of "measure/unit". A number without a button
        // gives null.
        return dialog->findChild<QRadioButton *>(QStringLiteral("unitRadioButton%1").arg(p_unit));
    }

    QRadioButton *languageButton(const QString &p_code)
    {
        // The buttons are told apart by their "locale_name" property, the code that goes into
        // "language/code". Null means that no button offers the language.
        for (QRadioButton *radio : child<QWidget>(dialog, "languageGroupBox")->findChildren<QRadioButton *>())
            if (radio->property("locale_name").toString() == p_code)
                return radio;
        return nullptr;
    }

    // Closes the window by its title bar's close button.
    void closeByTitleBar()
    {
        auto *close = window->titleBar()->findChild<QPushButton *>(QStringLiteral("closeButton"));
        // A hidden button would not take a user's click, so it must be visible and not merely
        // exist.
        QVERIFY(close && close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Two languages, as the program finds them next to itself.
        QVERIFY(languages.isValid());
        // Only these two files go into the fresh folder, so the languages on offer do not depend
        // on what else lies next to the program.
        for (const char *file : {"texts_de.qm", "texts_en.qm"})
            QVERIFY(QFile::copy(QStringLiteral(ZO_APP_TEST_BINARY_DIR "/language/") + QLatin1String(file),
                                languages.filePath(QLatin1String(file))));
        // There is no file for en_GB in the folder; the program is expected to settle on "en".
        ZoApplication::instance()->loadLanguages(languages.path(), QString(), QStringLiteral("en_GB"));
        QCOMPARE(ZoApplication::instance()->currentLanguageCode(), QStringLiteral("en"));
        // Fixes the account name to "alice" whatever the machine says. Other variables give a null
        // string, as if they were not set.
        ZoApplication::instance()->setEnvironmentForTesting(
            [](const char *p_name) { return QByteArray(p_name) == "USER" ? QStringLiteral("alice") : QString(); });
    }

    void init()
    {
        // Runs before each data row too, so a row starts from the defaults and not from what the
        // previous one stored.
        live()->resetToDefaults(ZoSettings::AllGroups);
        // This code has a button on the language page, so a freshly opened dialog finds nothing to
        // apply.
        live()->setValue(QStringLiteral("language/code"), QStringLiteral("en"));
    }

    void cleanup()
    {
        // The chooser is static and would otherwise stay in place for the tests that follow.
        ZoSettingsWidget::setFolderChooser(nullptr);
        // With the window gone here, the next init() resets the store while no dialog is watching
        // it.
        windowOwner.reset();
    }

    void opensOnTheLanguagePageWithThreeCategoriesOff()
    {
        open();
        auto *categories = child<QListWidget>(dialog, "categoryListWidget");
        auto *pages = child<QStackedWidget>(dialog, "stackedWidget");
        // Both counts must agree, as a category's row selects the page.
        QCOMPARE(categories->count(), 11);
        QCOMPARE(pages->count(), 11);
        QCOMPARE(categories->currentRow(), 1);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("languagePage"));
        // Focus can be checked only in an active window, and some platforms do not activate one
        // during a test; the second condition lets those pass.
        QVERIFY(categories->hasFocus() || !window->isActiveWindow());
        for (int row : {0, 4, 6})
            QVERIFY(!(categories->item(row)->flags() & Qt::ItemIsEnabled));
        // Neither the mouse nor the keys reach them.
        QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                          categories->visualItemRect(categories->item(0)).center());
        // The click on row 0 must leave the selection where it was, since that category is
        // disabled.
        QCOMPARE(categories->currentRow(), 1);
        categories->setFocus();
        QTest::keyClick(categories, Qt::Key_Down);
        QTest::keyClick(categories, Qt::Key_Down);
        QCOMPARE(categories->currentRow(), 3);
        // From row 3 a single Down lands on 5, because row 4 is disabled; the next one goes from 5
        // to 7 for the same reason.
        QTest::keyClick(categories, Qt::Key_Down);
        QCOMPARE(categories->currentRow(), 5);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("securityPage"));
        QTest::keyClick(categories, Qt::Key_Down);
        QCOMPARE(categories->currentRow(), 7);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("textSelectPage"));
        // An item view takes mouse events in its viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                          categories->visualItemRect(categories->item(10)).center());
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page"));
        // Nothing to apply or restore in a store of defaults.
        QVERIFY(!button(dialog, "applyButton")->isEnabled());
        QVERIFY(!button(dialog, "restoreDefaultsButton")->isEnabled());
        // The buttons could be off merely because nothing has been compared yet, so the same
        // checks are repeated after a turn of the change detection.
        tick();
        QVERIFY(!button(dialog, "applyButton")->isEnabled());
        QVERIFY(!button(dialog, "restoreDefaultsButton")->isEnabled());
        QCOMPARE(dialog->windowTitle(), QString());
    }

    void showsAndWritesBackWhatIsStored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("shown");

        // Turns the literals into the columns' types, so the rows below can be written plainly.
        // The written column is what storing must give back for the value.
        const auto row = [](const char *p_name, const char *p_key, const QVariant &p_value, const QVariant &p_written,
                            const QString &p_shown) {
            QTest::newRow(p_name) << QString::fromLatin1(p_key) << p_value << p_written << p_shown;
        };
        // Folders are separated by "|", and the last character of each part is its flag: "a/R" is
        // the folder "a/" with subfolders, shown with a star, and "b/ " is "b/" without them.
        row("two font folders", "font/extra_font_dirs", "a/R|b/ ", "a/R|b/ ", "* a/|  b/");
        row("no font folders", "font/extra_font_dirs", "", "", "");
        // The space before the R belongs to the path, since only the last character is the flag.
        // "/f R" is therefore the folder "/f " and is shown as "* /f ".
        row("empty parts go", "font/extra_font_dirs", "||/f R||/g R|", "/f R|/g R", "* /f |* /g ");
        // A single character is all flag and leaves no path. As "x" is not R, the entry counts as
        // not recursive and is written back as one space.
        row("a one-character part", "font/extra_font_dirs", "x", " ", "  ");
        // 449 = 256 + 128 + 64 + 1, which is bits 8, 7, 6 and 0; the bit number is the row in the
        // list.
        row("toolbar default", "view/text_select_toolbar/buttons", 449, 449, "0 6 7 8");
        // The list has nine rows, so only bits 0 to 8 survive: 0xffff becomes 511.
        row("toolbar bits above 8", "view/text_select_toolbar/buttons", 0xffff, 511, "0 1 2 3 4 5 6 7 8");
        row("top tab", "view/menu_visibility/top_side_main_menu_tab_name", "comment", "comment", "Comment");
        // An unknown name falls back to "start". What is written then differs from the store, so
        // Apply is expected to come on.
        row("unknown top tab", "view/menu_visibility/top_side_main_menu_tab_name", "ribbon", "start", "Start");
        row("left tab", "view/menu_visibility/left_side_menu_tab_name", "links", "links", "Links");
        row("unknown right tab", "view/menu_visibility/right_side_menu_tab_name", "", "quick", "Quick access");
        row("64-bit scanner", "twain/use_64bit", true, true, "64bit / x64");
        row("unit", "measure/unit", 4, 4, "unitRadioButton4");
        // Numbers read from JSON arrive as doubles. The page writes the int 2, and since QVariant
        // compares 2.0 and 2 as equal, Apply must stay off.
        row("unit from the file", "measure/unit", 2.0, 2, "unitRadioButton2");
        row("language", "language/code", "de", "de", "de");
        row("no language", "language/code", "", "en", "en");
        row("script security", "security/javascript", 2, 2, "Never allow");
        row("page gap", "view/page_gap", 42, 42, "42");
        row("pages per row", "view/mode/count_max_multi_pages_per_row", 7, 7, "7");
        row("zoom", "view/default_zoom", 3, 3, "Fit to height");
        row("notification", "msg_overlay/doc_view_msg/xfa_only_visualize/show", false, false, "off");
        row("single-threaded", "view/render_async", false, false, "off");
    }

    void showsAndWritesBackWhatIsStored()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, written);
        QFETCH(QString, shown);
        // Has to come before open(), because the dialog fills its pages from the store when it is
        // built.
        live()->setValue(key, value);
        // Created before open(), so a question raised while loading would be answered and recorded
        // instead of blocking the test.
        BoxAnswerer boxes;
        open();

        QString showing;
        if (key == QLatin1String("font/extra_font_dirs")) {
            auto *list = child<QListWidget>(dialog, "fontDirsListWidget");
            // These folders differ from machine to machine, so the expected text leaves them out
            // and they are checked one by one instead.
            const QStringList system = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
            QStringList texts;
            for (int row = 0; row < list->count(); ++row) {
                const QListWidgetItem *item = list->item(row);
                // The system's folders take the first rows of the list; rows from system.size() on
                // come from the setting.
                if (row < system.size()) {
                    // The system's folders first, greyed and never written.
                    QCOMPARE(item->text(), QStringLiteral("  ") + system[row]);
                    QCOMPARE(item->flags(), Qt::NoItemFlags);
                } else {
                    QVERIFY(item->flags() & Qt::ItemIsEnabled);
                    texts << item->text();
                }
            }
            showing = texts.join(QLatin1Char('|'));
            QCOMPARE(list->currentRow(), -1);
            QVERIFY(!button(dialog, "fontDirsRemoveButton")->isEnabled());
        } else if (key == QLatin1String("view/text_select_toolbar/buttons")) {
            auto *list = child<QListWidget>(dialog, "textSelectToolbarButtonsListWidget");
            QStringList checked;
            // Collects the numbers of the checked rows, which are the set bits, so the result
            // reads like the expected "0 6 7 8".
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->checkState() == Qt::Checked)
                    checked << QString::number(row);
            showing = checked.join(QLatin1Char(' '));
        } else if (key.endsWith(QLatin1String("_tab_name"))) {
            // Each of the three keys names its side, and the matching combo box is picked from
            // that.
            const char *name = key.contains(QLatin1String("top"))    ? "viewMenuTabTopVisibleComboBox"
                               : key.contains(QLatin1String("left")) ? "viewMenuTabLeftVisibleComboBox"
                                                                     : "viewMenuTabRightVisibleComboBox";
            showing = child<QComboBox>(dialog, name)->currentText();
        } else if (key == QLatin1String("twain/use_64bit")) {
            showing = child<QComboBox>(dialog, "scannerArchComboBox")->currentText();
        } else if (key == QLatin1String("measure/unit")) {
            // Appends instead of stopping at the first hit, so two checked buttons, or none, give
            // a text that fails the comparison.
            for (QRadioButton *radio : child<QWidget>(dialog, "unitGroupBox")->findChildren<QRadioButton *>())
                if (radio->isChecked())
                    showing += radio->objectName();
        } else if (key == QLatin1String("language/code")) {
            for (QRadioButton *radio : child<QWidget>(dialog, "languageGroupBox")->findChildren<QRadioButton *>())
                if (radio->isChecked())
                    showing += radio->property("locale_name").toString();
        } else if (key == QLatin1String("security/javascript")) {
            showing = child<QComboBox>(dialog, "secureJavaScriptComboBox")->currentText();
        } else if (key == QLatin1String("view/default_zoom")) {
            showing = child<QComboBox>(dialog, "viewDefaultZoomComboBox")->currentText();
        } else if (key.startsWith(QLatin1String("view/page_gap"))) {
            showing = child<QSpinBox>(dialog, "viewPageGapSpinBox")->text();
        } else if (key.startsWith(QLatin1String("view/mode/"))) {
            showing = child<QSpinBox>(dialog, "viewMultiPageCountPerRowSpinBox")->text();
        } else {
            const char *name =
                key.startsWith(QLatin1String("msg_overlay")) ? "notifyXFAFormHintCheckBox" : "viewRenderAsyncCheckBox";
            showing = child<QCheckBox>(dialog, name)->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        }
        QCOMPARE(showing, shown);

        // Compared in a throwaway copy, because the live store has to stay as it was for the Apply
        // check that follows.
        QCOMPARE(stored()->value(key), written);
        // Apply stays off for what the page shows as stored, and comes on for what it had
        // to replace.
        tick();
        // Compares the live value with what would be written. For 449 they agree and Apply is off;
        // for 0xffff against 511 they differ and it is on.
        QCOMPARE(button(dialog, "applyButton")->isEnabled(), !(live()->value(key) == written));
        // Loading shows no question, not even for the rendering check box.
        QVERIFY2(boxes.said.isEmpty(), qPrintable(boxes.said.join(QLatin1Char('\n'))));
    }

    void toolbarButtons()
    {
        open();
        auto *list = child<QListWidget>(dialog, "textSelectToolbarButtonsListWidget");
        QCOMPARE(list->count(), 9);
        QCOMPARE(list->item(6)->text(), QStringLiteral("Reconstruct text"));
        QVERIFY(!(list->item(6)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(list->item(7)->text(), QStringLiteral("Copy text"));
        QVERIFY(list->item(7)->flags() & Qt::ItemIsUserCheckable);
        list->item(7)->setCheckState(Qt::Unchecked);
        // 449 - 128 = 321. Row 6 is disabled, but its bit 64 is still written as it was stored.
        QCOMPARE(stored()->value(QStringLiteral("view/text_select_toolbar/buttons")), QVariant(321));
    }

    void applyFollowsTheEdits()
    {
        open();
        QPushButton *apply = button(dialog, "applyButton");
        QPushButton *restore = button(dialog, "restoreDefaultsButton");
        // The waits in this test use the dialog's own timer instead of tick(), so the timer is
        // tested as well.
        clickMark(unitButton(3));
        QVERIFY(unitButton(3)->isChecked());
        QTRY_VERIFY(apply->isEnabled());
        QVERIFY(restore->isEnabled());
        // Going back to the stored unit must turn Apply off again: the state comes from a
        // comparison with the store, not from the fact that something was clicked.
        clickMark(unitButton(1));
        QTRY_VERIFY(!apply->isEnabled());
        QVERIFY(!restore->isEnabled());
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), 1);
    }

    void applyWritesTheDialogsKeysOnly()
    {
        ZoApplication *app = ZoApplication::instance();
        // The settings file of the running program, read back below to see what a save really
        // leaves on disk.
        const QString file = QDir(app->applicationDataFolder()).filePath(QStringLiteral("settings.json"));
        QVERIFY(live()->save());
        open();
        clickMark(unitButton(5));
        // While the dialog is open the program counts its run time and changes a setting
        // the dialog does not show.
        app->setRunClockForTesting(7200, []() { return qint64(61); });
        QVERIFY(QMetaObject::invokeMethod(app, "onAppRuntimeUpdateTimerTimeout"));
        // The slot is called by name instead of waiting for its timer. The 7200 already counted
        // plus the clock's 61 make 7261.
        QCOMPARE(app->storedRunTime(), qint64(7261));
        // Changed behind the dialog's back, after it took its working copy, which still holds the
        // older value.
        live()->setValue(QStringLiteral("window/rel_width"), 0.5);

        QTRY_VERIFY(button(dialog, "applyButton")->isEnabled());
        QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
        QVERIFY(!button(dialog, "applyButton")->isEnabled());
        // Both buttons go off at once with Apply. Restore defaults comes back with the next tick,
        // because unit 5 is not the default.
        QVERIFY(!button(dialog, "restoreDefaultsButton")->isEnabled());
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), 5);
        // The working copy is older than this count. Writing it back whole would undo the count
        // and the window width, so Apply has to leave both keys alone.
        QCOMPARE(app->storedRunTime(), qint64(7261));
        QCOMPARE(live()->value(QStringLiteral("window/rel_width")).toDouble(), 0.5);
        // The next tick finds nothing left to apply, but something to restore.
        QTRY_VERIFY(button(dialog, "restoreDefaultsButton")->isEnabled());
        QVERIFY(!button(dialog, "applyButton")->isEnabled());

        QVERIFY(live()->save());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(saved.readAll()).object();
        QCOMPARE(json.value(QStringLiteral("measure/unit")).toInt(), 5);
        QCOMPARE(json.value(QStringLiteral("window/rel_width")).toDouble(), 0.5);
        // The file must hold the counter in the same raw form as the live store; readUsageCounter
        // below turns that form into seconds.
        QCOMPARE(json.value(QLatin1String(runTimeCounterKey)).toVariant(),
                 live()->value(QLatin1String(runTimeCounterKey)));
        // A fresh store read from the file shows that the count survives saving and loading.
        ZoSettings reread(file);
        QCOMPARE(readUsageCounter(&reread, QLatin1String(runTimeCounterKey)), qint64(7261));
    }

    void restoreDefaults_data()
    {
        QTest::addColumn<int>("storedUnit");
        QTest::addColumn<int>("storedGap");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shownUnit");
        QTest::addColumn<bool>("applyAfter");

        // The defaults are unit 1 and gap 10. The copy goes back to them while the store keeps 3
        // and 30, so there is something to apply.
        QTest::newRow("yes, the store differs") << 3 << 30 << int(ZoMessageBoxYes) << 1 << true;
        // The store already holds the defaults, so after Yes the copy equals it and Apply goes
        // off, although the user had made edits.
        QTest::newRow("yes, the store holds the defaults") << 1 << 10 << int(ZoMessageBoxYes) << 1 << false;
        // With any answer but Yes the user's own edits, unit 4 and gap 20, stay on the page and
        // can still be applied.
        QTest::newRow("no") << 1 << 30 << int(ZoMessageBoxNo) << 4 << true;
        QTest::newRow("cancel") << 1 << 30 << int(ZoMessageBoxCancel) << 4 << true;
        QTest::newRow("closed") << 1 << 30 << 0 << 4 << true;
    }

    void restoreDefaults()
    {
        QFETCH(int, storedUnit);
        QFETCH(int, storedGap);
        QFETCH(int, answer);
        QFETCH(int, shownUnit);
        QFETCH(bool, applyAfter);
        live()->setValue(QStringLiteral("measure/unit"), storedUnit);
        // Different from the code set in init(), so a reset that also touched the language would
        // show.
        live()->setValue(QStringLiteral("language/code"), QStringLiteral("de"));
        live()->setValue(QStringLiteral("view/page_gap"), storedGap);
        open();
        QVERIFY(languageButton(QStringLiteral("de"))->isChecked());
        // The user edits, then wants the defaults back.
        clickMark(unitButton(4));
        child<QSpinBox>(dialog, "viewPageGapSpinBox")->setValue(20);
        QTRY_VERIFY(button(dialog, "restoreDefaultsButton")->isEnabled());
        BoxAnswerer boxes;
        // The click below returns only after the question is answered, so the answer has to be
        // queued before it.
        boxes.answers << answer;
        QTest::mouseClick(button(dialog, "restoreDefaultsButton"), Qt::LeftButton);
        QCOMPARE(boxes.said, QStringList(QStringLiteral("Warning: All settings of all categories\nwill be reset to "
                                                        "their default values.\n\nDo you want to continue?\n")));
        QVERIFY(unitButton(shownUnit)->isChecked());
        tick();
        QCOMPARE(button(dialog, "applyButton")->isEnabled(), applyAfter);
        // After Yes the button is off even though "de" is still chosen, so the language does not
        // count as something to restore.
        QCOMPARE(button(dialog, "restoreDefaultsButton")->isEnabled(), answer != ZoMessageBoxYes);
        // The language stays, and only the copy changed.
        QVERIFY(languageButton(QStringLiteral("de"))->isChecked());
        QCOMPARE(dialog->workingCopy()->value(QStringLiteral("language/code")).toString(), QStringLiteral("de"));
        // Even Yes writes nothing to the live store; that is left to Apply.
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), storedUnit);
        QCOMPARE(live()->value(QStringLiteral("view/page_gap")).toInt(), storedGap);
        QCOMPARE(child<QSpinBox>(dialog, "viewPageGapSpinBox")->value(), answer == ZoMessageBoxYes ? 10 : 20);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("byTitleBar");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("storedUnit");

        // Both ways of closing run through the same five cases and must behave alike.
        for (const bool byTitleBar : {false, true}) {
            const char *way = byTitleBar ? "title bar" : "Close";
            // An answer of -1 stands for no question at all, whereas 0 means a question that is
            // closed without a button.
            QTest::addRow("%s, nothing changed", way) << byTitleBar << false << -1 << false << 1;
            QTest::addRow("%s, cancel", way) << byTitleBar << true << int(ZoMessageBoxCancel) << true << 1;
            QTest::addRow("%s, no", way) << byTitleBar << true << int(ZoMessageBoxNo) << false << 1;
            // Closing the question acts like No here: the dialog closes and the edit is dropped.
            // Only Cancel keeps it open.
            QTest::addRow("%s, question closed", way) << byTitleBar << true << 0 << false << 1;
            QTest::addRow("%s, yes", way) << byTitleBar << true << int(ZoMessageBoxYes) << false << 3;
        }
    }

    void closing()
    {
        QFETCH(bool, byTitleBar);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(int, storedUnit);
        open();
        // The close follows this click with no tick or wait of the test's own, so closing has to
        // look for changes itself and not rely on the timer.
        if (edited)
            clickMark(unitButton(3));
        BoxAnswerer boxes;
        if (answer >= 0)
            boxes.answers << answer;
        if (byTitleBar)
            closeByTitleBar();
        else
            QTest::mouseClick(button(dialog, "closeButton"), Qt::LeftButton);
        QCOMPARE(boxes.said, edited ? QStringList(closeQuestion) : QStringList());
        // The window may already be deleted after a close, so the pointer is tested before
        // visibility is asked.
        QCOMPARE(bool(window) && window->isVisible(), stays);
        if (stays)
            QVERIFY(unitButton(3)->isChecked());
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), storedUnit);
        // Closed for good once, asked once.
        if (!stays)
            QCOMPARE(boxes.said.size(), edited ? 1 : 0);
    }

    void emptyCustomNameIsNeverDroppedSilently_data()
    {
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("Close") << false;
        QTest::newRow("title bar") << true;
    }

    void emptyCustomNameIsNeverDroppedSilently()
    {
        QFETCH(bool, byTitleBar);
        open();
        auto *type = child<QComboBox>(dialog, "userNameTypeComboBox");
        auto *name = child<QLineEdit>(dialog, "userNameLineEdit");
        // An edit Apply takes up, then a name that cannot be stored.
        clickMark(unitButton(2));
        // Waits until the unit edit is noticed, so that a valid change is pending when the name
        // becomes impossible to store.
        QTRY_VERIFY(button(dialog, "applyButton")->isEnabled());
        type->setCurrentIndex(1);
        QVERIFY(name->text().isEmpty());
        tick();
        // An empty name does not turn Apply off by itself; the user can press it and is then told
        // what is wrong.
        QVERIFY(button(dialog, "applyButton")->isEnabled());
        BoxAnswerer boxes;

        // Apply says why and writes nothing, not even the unit.
        QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
        QCOMPARE(boxes.said, QStringList(emptyNameError));
        // The unit was valid, yet it must not be written: a refused Apply stores either everything
        // or nothing.
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), 1);
        QCOMPARE(live()->value(QStringLiteral("user/username_type")).toInt(), 0);
        tick();
        // After the refusal Apply is off although the edits are still there. Closing must
        // therefore not take a disabled Apply for "nothing changed".
        QVERIFY(!button(dialog, "applyButton")->isEnabled());

        const auto closeIt = [&]() {
            if (byTitleBar)
                closeByTitleBar();
            else
                QTest::mouseClick(button(dialog, "closeButton"), Qt::LeftButton);
        };
        // Cancel, and Yes (which cannot apply), keep the dialog with the edits.
        boxes.said.clear();
        // Three answers for two closes: the first close gets Cancel, the second gets Yes, and the
        // name error which that Yes leads to gets OK.
        boxes.answers << ZoMessageBoxCancel << ZoMessageBoxYes << ZoMessageBoxOk;
        closeIt();
        closeIt();
        QCOMPARE(boxes.said, QStringList({closeQuestion, closeQuestion, emptyNameError}));
        // Yes could not be carried out, so the dialog stays open and no input is lost.
        QVERIFY(window && window->isVisible());
        QVERIFY(unitButton(2)->isChecked());
        QCOMPARE(type->currentIndex(), 1);
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), 1);

        // No discards on purpose.
        boxes.said.clear();
        boxes.answers << ZoMessageBoxNo;
        closeIt();
        QCOMPARE(boxes.said, QStringList(closeQuestion));
        // A closed window may be hidden or already deleted, and both count as closed.
        QVERIFY(!window || !window->isVisible());
        QCOMPARE(live()->value(QStringLiteral("measure/unit")).toInt(), 1);
        QCOMPARE(live()->value(QStringLiteral("user/username_type")).toInt(), 0);
    }

    void userNameTypes()
    {
        // Stored while the type is still the system account, so the test can tell a kept custom
        // name from one that was overwritten.
        live()->setValue(QStringLiteral("user/custom_username"), QStringLiteral("Zed"));
        open();
        auto *type = child<QComboBox>(dialog, "userNameTypeComboBox");
        auto *name = child<QLineEdit>(dialog, "userNameLineEdit");
        QCOMPARE(type->currentText(), QStringLiteral("System account"));
        QCOMPARE(name->text(), QStringLiteral("alice"));
        QVERIFY(name->isReadOnly());
        type->setCurrentIndex(1);
        // Switching to a custom name starts with an empty field and does not bring up the stored
        // "Zed".
        QCOMPARE(name->text(), QString());
        QVERIFY(!name->isReadOnly());
        QTest::keyClicks(name, QStringLiteral("Carol"));
        auto custom = stored();
        QCOMPARE(custom->value(QStringLiteral("user/username_type")).toInt(), 1);
        QCOMPARE(custom->value(QStringLiteral("user/custom_username")).toString(), QStringLiteral("Carol"));
        // Back to the account: the stored custom name stays as it was.
        type->setCurrentIndex(0);
        QCOMPARE(name->text(), QStringLiteral("alice"));
        auto account = stored();
        QCOMPARE(account->value(QStringLiteral("user/username_type")).toInt(), 0);
        // "Carol" was typed but the type went back to the account, so the custom name is left
        // alone when storing.
        QCOMPARE(account->value(QStringLiteral("user/custom_username")).toString(), QStringLiteral("Zed"));
        windowOwner.reset();

        // USERNAME where USER is not set; a stored custom name shown as it is.
        ZoApplication::instance()->setEnvironmentForTesting(
            [](const char *p_name) { return QByteArray(p_name) == "USERNAME" ? QStringLiteral("bob") : QString(); });
        // A new dialog is opened because the previous one was filled under the old environment.
        open();
        QCOMPARE(child<QLineEdit>(dialog, "userNameLineEdit")->text(), QStringLiteral("bob"));
        windowOwner.reset();
        // The replacement belongs to the application and cleanup() does not undo it, so "alice" is
        // put back for the tests that follow.
        ZoApplication::instance()->setEnvironmentForTesting(
            [](const char *p_name) { return QByteArray(p_name) == "USER" ? QStringLiteral("alice") : QString(); });
        live()->setValue(QStringLiteral("user/username_type"), 1);
        open();
        // With the custom type already stored, the field opens with the stored name and can be
        // edited.
        QCOMPARE(child<QLineEdit>(dialog, "userNameLineEdit")->text(), QStringLiteral("Zed"));
        QVERIFY(!child<QLineEdit>(dialog, "userNameLineEdit")->isReadOnly());
    }

    void renderingWarning_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no") << int(ZoMessageBoxNo) << true;
        QTest::newRow("yes") << int(ZoMessageBoxYes) << false;
        // Closing the box counts as consent here, just like Yes: the option ends up off.
        QTest::newRow("closed") << 0 << false;
    }

    void renderingWarning()
    {
        QFETCH(int, answer);
        QFETCH(bool, checked);
        open();
        auto *box = child<QCheckBox>(dialog, "viewRenderAsyncCheckBox");
        QVERIFY(box->isChecked());
        BoxAnswerer boxes;
        boxes.answers << answer;
        // click() returns only after the question is answered, so the state can be checked right
        // below.
        box->click();
        QCOMPARE(boxes.said, QStringList(QStringLiteral(
                                 "Warning: This option is for advanced users.\nIt is advisable to let this option "
                                 "always checked,\nas it may otherwise affect rendering performance.\n\nYou still "
                                 "want to turn this option off?\n")));
        QCOMPARE(box->isChecked(), checked);
        tick();
        // The stored value is on, so there is something to apply only if the box really stayed
        // unchecked.
        QCOMPARE(button(dialog, "applyButton")->isEnabled(), !checked);
        // Checking it again asks nothing.
        if (!checked) {
            // Only turning the option off needs a warning, so the number of boxes stays at one.
            box->click();
            QVERIFY(box->isChecked());
            QCOMPARE(boxes.said.size(), 1);
        }
    }

    void menuVisibility()
    {
        // Hides one of the three menus in the store, so both states of the tab boxes can be seen
        // on opening.
        live()->setValue(QStringLiteral("view/menu_visibility/left_side_menu"), false);
        open();
        auto *top = child<QCheckBox>(dialog, "viewMenuTopVisibleCheckBox");
        auto *topTab = child<QComboBox>(dialog, "viewMenuTabTopVisibleComboBox");
        QVERIFY(topTab->isEnabled());
        QVERIFY(!child<QComboBox>(dialog, "viewMenuTabLeftVisibleComboBox")->isEnabled());
        QVERIFY(child<QComboBox>(dialog, "viewMenuTabRightVisibleComboBox")->isEnabled());
        top->click();
        QVERIFY(!topTab->isEnabled());
        top->click();
        QVERIFY(topTab->isEnabled());
        // Switching the menu off and on only disables the tab box for a while; its selection is
        // kept.
        QCOMPARE(topTab->currentData().toString(), QStringLiteral("view"));
    }

    void fontFolders()
    {
        // Static because the chooser below captures nothing and can reach only variables of static
        // storage. Assigning a new value changes what the next call returns.
        static QString answer;
        static QStringList asked;
        asked.clear();
        ZoSettingsWidget::setFolderChooser([](QWidget *, const QString &p_title, const QString &p_start,
                                              QFileDialog::Options p_options) {
            // Records title, start folder and whether only folders are shown as one line, so the
            // calls can be compared at the end.
            asked << QStringLiteral("%1|%2|%3").arg(p_title, p_start).arg(bool(p_options & QFileDialog::ShowDirsOnly));
            return answer;
        });
        live()->setValue(QStringLiteral("font/extra_font_dirs"), QStringLiteral("/old R"));
        open();
        auto *list = child<QListWidget>(dialog, "fontDirsListWidget");
        auto *recursive = child<QCheckBox>(dialog, "fontDirsRecursiveCheckBox");
        QPushButton *add = button(dialog, "fontDirsAddButton");
        QPushButton *remove = button(dialog, "fontDirsRemoveButton");
        // Counts the system's folders plus the one stored entry, so that entry sits in row before
        // - 1 and a new one lands in row before.
        const int before = list->count();
        BoxAnswerer boxes;
        const auto storedDirs = [this]() { return stored()->value(QStringLiteral("font/extra_font_dirs")).toString(); };

        // Cancelled: nothing added.
        answer = QString();
        add->click();
        QCOMPARE(list->count(), before);
        // A name with the list's separator cannot be stored, so it is refused with a word.
        answer = QStringLiteral("/tmp/fonts|extra");
        // Written into the setting, this name would read back as two parts, "/tmp/fonts" and
        // "extra".
        add->click();
        QCOMPARE(list->count(), before);
        QCOMPARE(boxes.said.size(), 1);
        QVERIFY(boxes.said[0].startsWith(QStringLiteral("Error: ")));
        QVERIFY(boxes.said[0].contains(answer));
        QCOMPARE(storedDirs(), QStringLiteral("/old R"));

        answer = QStringLiteral("/tmp/my fonts");
        add->click();
        QCOMPARE(list->count(), before + 1);
        // The new folder becomes the current row, so the buttons checked below act on it without
        // another click.
        QCOMPARE(list->currentRow(), before);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("  /tmp/my fonts"));
        QVERIFY(remove->isEnabled() && recursive->isEnabled() && !recursive->isChecked());
        // The space at the end is the flag for "without subfolders"; the one inside the name is
        // part of the path.
        QCOMPARE(storedDirs(), QStringLiteral("/old R|/tmp/my fonts "));
        recursive->click();
        QCOMPARE(list->currentItem()->text(), QStringLiteral("* /tmp/my fonts"));
        // Only the last character changes from a space to R; the path before it stays the same.
        QCOMPARE(storedDirs(), QStringLiteral("/old R|/tmp/my fontsR"));
        recursive->click();
        QCOMPARE(list->currentItem()->text(), QStringLiteral("  /tmp/my fonts"));

        // The stored entry shows its flag; a system folder offers neither button.
        list->setCurrentRow(before - 1);
        // The check box follows the selected row: "/old R" ends in R, so it is checked here,
        // although it was just cleared for the other folder.
        QVERIFY(recursive->isChecked() && remove->isEnabled());
        remove->click();
        QCOMPARE(storedDirs(), QStringLiteral("/tmp/my fonts "));
        // More than one row at the start means that there is at least one system folder, and those
        // come first. Without one, row 0 would be the user's own.
        if (before > 1) {
            list->setCurrentRow(0);
            QVERIFY(!remove->isEnabled() && !recursive->isEnabled());
            // A click on a disabled button does nothing, so the count stays at one added and one
            // removed.
            remove->click();
            QCOMPARE(list->count(), before);
        }
        QCOMPARE(boxes.said.size(), 1);
        const QString question = QStringLiteral("Select font directory||1");
        // The chooser was opened once for each of the three Add clicks, including the cancelled
        // and the refused one.
        QCOMPARE(asked, QStringList({question, question, question}));
    }
};

// Written out instead of QTEST_MAIN because the tests need a ZoApplication that has been
// initialised first. If that fails, no test runs and the exit code is 1.
int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    if (!app.initialize(nullptr))
        return 1;
    // Created after the application and so destroyed before it, together with the language folder
    // it holds.
    TstZoSettingsWidget test;
    const int result = QTest::qExec(&test, argc, argv);
    // Comes after the last test but before the return, and the test result is kept as the exit
    // code.
    app.shutdown();
    return result;
}

#include "tst_zosettingswidget.moc"
