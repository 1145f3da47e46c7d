// The new-document dialog as a user fills it in: what it shows for the size, count and
// title it is given, the standard formats with their units, both unit combos in step,
// orientation, the refusals that keep it open as it was, and what each way of closing it
// returns.
#include "app/zolengthunit.h"
#include "app/zosettingvalue.h"
#include "dialogs/zopdfnewdocumentpagesdialog.h"
#include "pdf/zopdflibrary.h"
#include "tests/dialogs/newdocumentdialoghelpers.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A4 in points at full precision: 210 / 25.4 * 72 = 595.2756 and 297 / 25.4 * 72 = 841.8898. The
// digits matter, since the "almost A4" row expects 595.28 x 841.89 not to be taken for the format.
const QSizeF a4(595.275590551181, 841.8897637795275);

// Finds a descendant by object name and type. A miss ends the test program through qFatal, so
// callers use the result without a null check.
template <typename Widget>
Widget *child(const QWidget *p_dialog, const char *p_name)
{
    auto *widget = p_dialog->findChild<Widget *>(QLatin1String(p_name));
    if (!widget)
        qFatal("no child %s", p_name);
    return widget;
}

QComboBox *formats(const QWidget *p_dialog)
{
    return child<QComboBox>(p_dialog, "stdDINFormatsComboBox");
}
QDoubleSpinBox *widthBox(const QWidget *p_dialog)
{
    return child<QDoubleSpinBox>(p_dialog, "widthDoubleSpinBox");
}
QDoubleSpinBox *heightBox(const QWidget *p_dialog)
{
    return child<QDoubleSpinBox>(p_dialog, "heightDoubleSpinBox");
}

// The format entry of a page-size id.
int formatIndex(const QWidget *p_dialog, QPageSize::PageSizeId p_id)
{
    // The entries carry the page-size id as an int, hence the cast. An id that is not offered
    // gives -1, which setCurrentIndex would take as "select nothing".
    return formats(p_dialog)->findData(int(p_id));
}

// What the user sees of the entries, to tell that a refusal changed nothing.
QStringList entries(const QWidget *p_dialog)
{
    // Takes the shown texts rather than the values, so a change in the displayed decimals counts
    // too. The orientation goes in as "1" for portrait or "0".
    return {child<QLineEdit>(p_dialog, "titleLineEdit")->text(), formats(p_dialog)->currentText(),
            widthBox(p_dialog)->text(), heightBox(p_dialog)->text(),
            child<QComboBox>(p_dialog, "widthUnitComboBox")->currentText(),
            child<QComboBox>(p_dialog, "heightUnitComboBox")->currentText(),
            QString::number(child<QRadioButton>(p_dialog, "portraitRadioButton")->isChecked()),
            child<QSpinBox>(p_dialog, "countPagesSpinBox")->text()};
}

// A click on the round mark, which is where a radio button takes clicks.
void clickRadio(QRadioButton *p_button)
{
    // Without a position QTest clicks the widget's centre, which on a wide button can lie beyond
    // its label.
    QTest::mouseClick(p_button, Qt::LeftButton, Qt::NoModifier, QPoint(6, p_button->height() / 2));
}

using ZoNewDocumentTest::openDialog;

// Answers every error box with OK and keeps its title and text.
class BoxAnswerer : public QObject
{
public:
    // The click that raises an error box does not return until the box is closed, so the test
    // cannot answer it in its next line. The 10 ms timer fires in the box's own event loop and
    // does it from there.
    BoxAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, [this]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // An answered box may still be visible on a later turn; skipping it keeps one
                // entry per box in texts.
                if (box && box->isVisible() && !answered.contains(box)) {
                    answered.append(box);
                    texts << box->windowTitle() + QStringLiteral(": ") + box->textLabel()->text();
                    QTest::mouseClick(box->button(ZoMessageBoxOk), Qt::LeftButton);
                }
            }
        });
        timer.start(10);
    }
    QStringList texts;

private:
    QTimer timer;
    // A QPointer becomes null when its box is destroyed, so a new box that happens to get the same
    // address is not mistaken for an answered one.
    QList<QPointer<QWidget>> answered;
};

// Runs the dialog as the program does and hands it to p_user once it is open.
ZoNewDocumentPagesResult runDialog(const QSizeF &p_size, int p_count, const QString &p_title,
                                   std::function<void(ZoPDFNewDocumentPagesDialog *)> p_user)
{
    // The call at the end blocks, so the user's part is queued first and runs from the event loop
    // which that call starts.
    QTimer::singleShot(0, [p_user]() {
        ZoPDFNewDocumentPagesDialog *dialog = openDialog();
        QVERIFY(dialog);
        // p_user may close the window, and it may be deleted then; the QPointer lets the check
        // after p_user notice that.
        QPointer<QWidget> window(dialog->window());
        // Its keys answer only once it is the active window, as for a user.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A failed QVERIFY inside p_user returns from p_user alone, so the closing step after it
        // still runs and the blocked call can return.
        p_user(dialog);
        // A failed check must not leave the test waiting.
        if (window && window->isVisible())
            window->close();
    });
    // Returns once the window is closed, so whatever p_user wrote through references is ready when
    // the caller goes on.
    return execNewDocumentPagesDialog(nullptr, p_size, p_count, p_title);
}

} // namespace

// The dialog is driven in two ways. Tests of the entries build it directly and read its child
// widgets, while tests of refusals, Create and closing go through runDialog, which gives them the
// result the program would get.
class TstZoPDFNewDocumentPagesDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest calls init before each test function and each data row, so a unit set by one row
        // does not reach the next. Unit 1 is centimetres.
        zoSetFallbackSettingValue(QStringLiteral("measure/unit"), 1);
    }

    void showsWhatItIsGiven_data()
    {
        // The unit column is also the combo index. By the expected numbers, 0 is metres, 1
        // centimetres, 2 millimetres, 3 inches and 4 points.
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<QString>("shownCount");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("A4 in cm") << a4 << 1 << 1 << "Letters" << "A4  [ 210mm x 297mm ]" << "21.0000" << "29.7000"
                                  << true << "1" << "Letters";
        QTest::newRow("A4 in pt") << a4 << 4 << 3 << "Letters" << "A4  [ 210mm x 297mm ]" << "595.2756"
                                  << "841.8898" << true << "3" << "Letters";
        // The width is off by 0.0044 pt (595.28 against 595.2756), which already makes the page
        // user defined.
        QTest::newRow("almost A4") << QSizeF(595.28, 841.89) << 4 << 1 << "Letters" << "User defined" << "595.2800"
                                   << "841.8900" << true << "1" << "Letters";
        // 792 / 72 = 11 in and 612 / 72 = 8.5 in: Letter on its side. A size given that way is
        // expected as user defined, and as landscape because it is wider than high.
        QTest::newRow("wide, in inches") << QSizeF(792, 612) << 3 << 2 << "" << "User defined" << "11.0000"
                                         << "8.5000" << false << "2" << "Unnamed";
        // 100 / 72 * 25.4 = 35.2778 mm. A square page opens as portrait, and a count of 0 is
        // raised to 1.
        QTest::newRow("no pages") << QSizeF(100, 100) << 2 << 0 << "x" << "User defined" << "35.2778" << "35.2778"
                                  << true << "1" << "x";
        QTest::newRow("too many pages") << a4 << 0 << 20000 << "x" << "A4  [ 210mm x 297mm ]" << "0.2100" << "0.2970"
                                        << true << "9999" << "x";
    }

    void showsWhatItIsGiven()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, unit);
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(QString, format);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, portrait);
        QFETCH(QString, shownCount);
        QFETCH(QString, shownTitle);
        // Has to come before the dialog is built, since the dialog takes its starting unit from
        // this setting.
        zoSetFallbackSettingValue(QStringLiteral("measure/unit"), unit);
        ZoPDFNewDocumentPagesDialog dialog(nullptr, size, count, title);
        QCOMPARE(formats(&dialog)->currentText(), format);
        QCOMPARE(widthBox(&dialog)->text(), width);
        QCOMPARE(heightBox(&dialog)->text(), height);
        QCOMPARE(child<QComboBox>(&dialog, "widthUnitComboBox")->currentIndex(), unit);
        QCOMPARE(child<QComboBox>(&dialog, "heightUnitComboBox")->currentIndex(), unit);
        QCOMPARE(child<QRadioButton>(&dialog, "portraitRadioButton")->isChecked(), portrait);
        QCOMPARE(child<QRadioButton>(&dialog, "landscapeRadioButton")->isChecked(), !portrait);
        QCOMPARE(child<QSpinBox>(&dialog, "countPagesSpinBox")->text(), shownCount);
        QCOMPARE(child<QLineEdit>(&dialog, "titleLineEdit")->text(), shownTitle);
        // A dialog nobody has answered yet already counts as cancelled.
        QVERIFY(dialog.isCancelled());
    }

    void standardFormatsWithTheirUnits()
    {
        ZoPDFNewDocumentPagesDialog dialog(nullptr, a4, 1, QString());
        QComboBox *list = formats(&dialog);
        QCOMPARE(list->itemText(0), QStringLiteral("User defined"));
        QCOMPARE(list->itemData(0).toInt(), -1);
        QCOMPARE(list->itemData(1).toInt(), int(QPageSize::A4));
        // A format is named in its own unit, inches for Letter and millimetres for A4, whatever
        // unit the fields use.
        QCOMPARE(list->itemText(formatIndex(&dialog, QPageSize::Letter)),
                 QStringLiteral("Letter  [ 8.500000in x 11in ]"));
        // Every entry is a paper format up to the last one offered, in ascending order; the
        // custom id is none.
        QCOMPARE(formatIndex(&dialog, QPageSize::Custom), -1);
        // Starting at -1 lets an id of 0 pass as the first one. The strict comparison in the loop
        // also rules out duplicates.
        int previous = -1;
        for (int i = 1; i < list->count(); ++i) {
            const int id = list->itemData(i).toInt();
            QVERIFY(id > previous && id <= 117);
            previous = id;
        }
        // Guards the loop above, which would pass on a nearly empty list.
        QVERIFY(list->count() > 100);
    }

    void formatsSetUnitAndValuesTypingReturnsToUserDefined()
    {
        // 100 x 200 pt is no paper format, so picking Letter really changes the current entry;
        // choosing the current one again would send no change signal.
        ZoPDFNewDocumentPagesDialog dialog(nullptr, QSizeF(100, 200), 1, QString());
        dialog.show();
        formats(&dialog)->setCurrentIndex(formatIndex(&dialog, QPageSize::Letter));
        QCOMPARE(child<QComboBox>(&dialog, "widthUnitComboBox")->currentText(), QStringLiteral("in"));
        QCOMPARE(child<QComboBox>(&dialog, "heightUnitComboBox")->currentText(), QStringLiteral("in"));
        QCOMPARE(widthBox(&dialog)->value(), 8.5);
        QCOMPARE(heightBox(&dialog)->value(), 11.0);
        QVERIFY(child<QRadioButton>(&dialog, "portraitRadioButton")->isChecked());
        // 8.5 * 72 = 612 and 11 * 72 = 792.
        QCOMPARE(dialog.pageSizeInPoints(), QSizeF(612, 792));
        // Choosing a format leaves the stored unit as it was.
        QCOMPARE(zoSettingValue(QStringLiteral("measure/unit")).toInt(), 1);

        widthBox(&dialog)->setFocus();
        // With the old text selected, the typed 12 replaces it instead of being inserted into it.
        widthBox(&dialog)->selectAll();
        QTest::keyClicks(widthBox(&dialog), QStringLiteral("12"));
        QCOMPARE(widthBox(&dialog)->value(), 12.0);
        QCOMPARE(formats(&dialog)->currentIndex(), 0);
        // Wider than high now.
        QVERIFY(child<QRadioButton>(&dialog, "landscapeRadioButton")->isChecked());
    }

    void orientationSwapsAndKeepsTheFormat()
    {
        ZoPDFNewDocumentPagesDialog dialog(nullptr, QSizeF(100, 200), 1, QString());
        dialog.show();
        formats(&dialog)->setCurrentIndex(formatIndex(&dialog, QPageSize::A4));
        QCOMPARE(child<QComboBox>(&dialog, "widthUnitComboBox")->currentText(), QStringLiteral("mm"));
        // The click swaps the sides and leaves A4 selected, whereas a turned Letter passed to the
        // constructor shows as user defined.
        clickRadio(child<QRadioButton>(&dialog, "landscapeRadioButton"));
        QCOMPARE(widthBox(&dialog)->value(), 297.0);
        QCOMPARE(heightBox(&dialog)->value(), 210.0);
        QCOMPARE(formats(&dialog)->currentText(), QStringLiteral("A4  [ 210mm x 297mm ]"));
        clickRadio(child<QRadioButton>(&dialog, "portraitRadioButton"));
        QCOMPARE(widthBox(&dialog)->value(), 210.0);
        QCOMPARE(heightBox(&dialog)->value(), 297.0);
        QCOMPARE(formats(&dialog)->currentText(), QStringLiteral("A4  [ 210mm x 297mm ]"));

        // A square page turns landscape without a visible change and stays so.
        widthBox(&dialog)->setValue(100);
        // Both sides are now 100 mm, so swapping them changes nothing. An orientation worked out
        // from the sides would fall back to portrait, as a square page opens; the user's choice
        // has to win over that.
        heightBox(&dialog)->setValue(100);
        clickRadio(child<QRadioButton>(&dialog, "landscapeRadioButton"));
        QVERIFY(child<QRadioButton>(&dialog, "landscapeRadioButton")->isChecked());
        QCOMPARE(dialog.pageSizeInPoints().width(), dialog.pageSizeInPoints().height());
    }

    void unitCombosStayInStep_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::newRow("width's combo") << "widthUnitComboBox";
        QTest::newRow("height's combo") << "heightUnitComboBox";
    }

    void unitCombosStayInStep()
    {
        QFETCH(QString, combo);
        ZoPDFNewDocumentPagesDialog dialog(nullptr, a4, 1, QString());
        formats(&dialog)->setCurrentIndex(formatIndex(&dialog, QPageSize::A4));
        const QSizeF before = dialog.pageSizeInPoints();
        for (int unit : {ZoLengthUnitInch, ZoLengthUnitPica, ZoLengthUnitMetre, ZoLengthUnitPoint}) {
            dialog.findChild<QComboBox *>(combo)->setCurrentIndex(unit);
            QCOMPARE(dialog.unit(), unit);
            QCOMPARE(child<QComboBox>(&dialog, "widthUnitComboBox")->currentIndex(), unit);
            QCOMPARE(child<QComboBox>(&dialog, "heightUnitComboBox")->currentIndex(), unit);
            // The same page, up to what four decimals of the unit hold.
            const double step = convertLength(0.0001, unit, ZoLengthUnitPoint);
            // The allowed error is 0.0001 of the unit in points: about 0.0072 for inches, 0.0012
            // for picas, 0.2835 for metres and 0.0001 for points. The comparison is with the first
            // size, so errors must not add up over the switches.
            QVERIFY(qAbs(dialog.pageSizeInPoints().width() - before.width()) <= step);
            QVERIFY(qAbs(dialog.pageSizeInPoints().height() - before.height()) <= step);
            // A unit switch is no edit: the format stays.
            QCOMPARE(formats(&dialog)->currentIndex(), 1);
        }
        QCOMPARE(zoSettingValue(QStringLiteral("measure/unit")).toInt(), 1);
    }

    void titleTakesOnlyWhatThePatternAllows()
    {
        ZoPDFNewDocumentPagesDialog dialog(nullptr, a4, 1, QString());
        dialog.show();
        auto *title = child<QLineEdit>(&dialog, "titleLineEdit");
        title->clear();
        // The slash, the quote and the less-than sign are refused one by one; the keys after them
        // still arrive, so x and y are kept.
        QTest::keyClicks(title, QStringLiteral("Ab 1-_/x\"<y"));
        QCOMPARE(title->text(), QStringLiteral("Ab 1-_xy"));
        // The length limit also holds for text set by the program: 40 letters are cut to 32.
        title->setText(QString(40, QLatin1Char('a')));
        QCOMPARE(title->text().size(), 32);
    }

    void refusalsKeepTheDialogAsItWas_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("message");
        // Spaces alone are refused, but spaces around other text are returned unchanged, as
        // createReturnsWhatWasEntered checks.
        QTest::newRow("title of spaces") << "   " << 1 << 21.0 << 29.7 << "Error: Title can not be empty.";
        QTest::newRow("width 0") << "x" << 1 << 0.0 << 29.7 << "Error: Page width and height must be greater zero.";
        QTest::newRow("height 0 in pt") << "x" << 4 << 100.0 << 0.0
                                        << "Error: Page width and height must be greater zero.";
        // The limit is 200 in per side, and the message gives it in the chosen unit: 5.08 m, 508
        // cm or 14400 pt.
        QTest::newRow("width 300 in") << "x" << 3 << 300.0 << 11.0
                                      << "Error: Page width and height must not be greater than 200 in.";
        QTest::newRow("height 10 km") << "x" << 0 << 0.2 << 10000.0
                                      << "Error: Page width and height must not be greater than 5.08 m.";
        QTest::newRow("just over the limit in pt") << "x" << 4 << 14400.01 << 100.0
                                                   << "Error: Page width and height must not be greater than 14400 pt.";
        // 508.0001 is the next value above 508 that four decimals can show, about 0.0028 pt too
        // much, so the check must not round it away.
        QTest::newRow("just over the limit in cm") << "x" << 1 << 10.0 << 508.0001
                                                   << "Error: Page width and height must not be greater than 508 cm.";
    }

    void refusalsKeepTheDialogAsItWas()
    {
        QFETCH(QString, title);
        QFETCH(int, unit);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, message);
        BoxAnswerer answerer;
        QStringList before;
        QStringList after;
        bool stillOpen = false;
        const ZoNewDocumentPagesResult result = runDialog(a4, 1, QString(), [&](ZoPDFNewDocumentPagesDialog *p_dialog) {
            child<QLineEdit>(p_dialog, "titleLineEdit")->setText(title);
            // The unit comes first because a later switch would convert the numbers: 300 entered
            // in centimetres would become 118.1102 in.
            child<QComboBox>(p_dialog, "widthUnitComboBox")->setCurrentIndex(unit);
            widthBox(p_dialog)->setValue(width);
            heightBox(p_dialog)->setValue(height);
            // Taken after the edits, so the comparison shows that the rejected input itself is
            // left standing.
            before = entries(p_dialog);
            QTest::mouseClick(child<QPushButton>(p_dialog, "createButton"), Qt::LeftButton);
            after = entries(p_dialog);
            // Read while the dialog is still open. runDialog closes it after this function, which
            // is why the result is cancelled in the end.
            stillOpen = p_dialog->window()->isVisible() && p_dialog->isCancelled();
        });
        QCOMPARE(answerer.texts, QStringList{message});
        QVERIFY(stillOpen);
        QCOMPARE(after, before);
        QVERIFY(result.cancelled);
    }

    void theLimitItselfPasses_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("side");
        // A data value must have exactly the column's type, and QtTest does not take an enumerator
        // for an int.
        QTest::newRow("200 in") << int(ZoLengthUnitInch) << 200.0;
        QTest::newRow("508 cm") << int(ZoLengthUnitCentimetre) << 508.0;
        QTest::newRow("5080 mm") << int(ZoLengthUnitMillimetre) << 5080.0;
        QTest::newRow("14400 pt") << int(ZoLengthUnitPoint) << 14400.0;
        QTest::newRow("1200 pica") << int(ZoLengthUnitPica) << 1200.0;
    }

    void theLimitItselfPasses()
    {
        QFETCH(int, unit);
        QFETCH(double, side);
        BoxAnswerer answerer;
        const ZoNewDocumentPagesResult result = runDialog(a4, 1, QString(), [&](ZoPDFNewDocumentPagesDialog *p_dialog) {
            child<QComboBox>(p_dialog, "heightUnitComboBox")->setCurrentIndex(unit);
            widthBox(p_dialog)->setValue(side);
            heightBox(p_dialog)->setValue(side);
            QTest::mouseClick(child<QPushButton>(p_dialog, "createButton"), Qt::LeftButton);
        });
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!result.cancelled);
        // The rows name one length: 200 * 72, 508 / 2.54 * 72, 5080 / 25.4 * 72 and 1200 * 12 are
        // all 14400. The tolerance covers floating-point error in the conversion.
        QVERIFY(qAbs(result.pageSize.width() - 14400.0) < 1e-6);
        QVERIFY(qAbs(result.pageSize.height() - 14400.0) < 1e-6);
    }

    void createReturnsWhatWasEntered()
    {
        bool suspended = false;
        const ZoNewDocumentPagesResult result =
            runDialog(QSizeF(300, 400), 2, QStringLiteral("Old"), [&](ZoPDFNewDocumentPagesDialog *p_dialog) {
                // Noted while the dialog is open, when both must be on hold; the checks after
                // runDialog make sure that both are released again.
                suspended = ZoPDFLibrary::instance()->isRenderingSuspended() &&
                            ZoPDFLibrary::instance()->isScriptPumpSuspended();
                QCOMPARE(p_dialog->window()->windowTitle(), QStringLiteral("Create new document"));
                child<QLineEdit>(p_dialog, "titleLineEdit")->setText(QStringLiteral("  Spaced title "));
                formats(p_dialog)->setCurrentIndex(formatIndex(p_dialog, QPageSize::Letter));
                clickRadio(child<QRadioButton>(p_dialog, "landscapeRadioButton"));
                child<QSpinBox>(p_dialog, "countPagesSpinBox")->setValue(3);
                // Return answers as Create does.
                QTest::keyClick(p_dialog->window()->windowHandle(), Qt::Key_Return);
                // A shortcut clicks its button a moment later, as the button shows it pressed.
                QTRY_VERIFY(!p_dialog->window()->isVisible());
            });
        QVERIFY(suspended);
        QVERIFY(!ZoPDFLibrary::instance()->isRenderingSuspended());
        QVERIFY(!ZoPDFLibrary::instance()->isScriptPumpSuspended());
        QVERIFY(!result.cancelled);
        QCOMPARE(result.title, QStringLiteral("  Spaced title "));
        // Letter is 612 x 792 pt, so landscape returns the sides swapped.
        QCOMPARE(result.pageSize, QSizeF(792, 612));
        QCOMPARE(result.pageCount, 3);
        // The dialog may outlive the call for a moment, so this lets the event loop run until it
        // is gone.
        QTRY_VERIFY(!openDialog());
    }

    void everyOtherCloseIsCancelled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("title bar's close") << "close";
    }

    void everyOtherCloseIsCancelled()
    {
        QFETCH(QString, how);
        const ZoNewDocumentPagesResult result =
            runDialog(QSizeF(300, 400), 2, QStringLiteral("Kept"), [&](ZoPDFNewDocumentPagesDialog *p_dialog) {
                // With a new title typed, the checks below show that neither it nor the given
                // "Kept" gets into a cancelled result.
                child<QLineEdit>(p_dialog, "titleLineEdit")->setText(QStringLiteral("Typed"));
                if (how == "cancel") {
                    QTest::mouseClick(child<QPushButton>(p_dialog, "cancelButton"), Qt::LeftButton);
                } else if (how == "esc") {
                    QTest::keyClick(p_dialog->window()->windowHandle(), Qt::Key_Escape);
                } else {
                    // The cast is unchecked and relies on the dialog's window being a
                    // ZoCustomTitlebarWindow.
                    auto *window = static_cast<ZoCustomTitlebarWindow *>(p_dialog->window());
                    QTest::mouseClick(window->titleBar()->findChild<QPushButton *>(QStringLiteral("closeButton")),
                                      Qt::LeftButton);
                }
                QTRY_VERIFY(!p_dialog->window()->isVisible());
            });
        QVERIFY(result.cancelled);
        QVERIFY(result.title.isEmpty());
        // A default-built QSizeF is -1 x -1 and so not valid, which keeps a cancelled result from
        // looking like a page.
        QVERIFY(!result.pageSize.isValid());
        QCOMPARE(result.pageCount, 0);
    }
};

QTEST_MAIN(TstZoPDFNewDocumentPagesDialog)
#include "tst_zopdfnewdocumentpagesdialog.moc"
