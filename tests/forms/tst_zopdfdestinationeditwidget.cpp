// The destination editor: destinations shown and read back in the user's length unit, typed
// lengths and zooms, the fields each view mode and kind offers, pages the document lacks,
// named destinations resolved, and one announcement per burst of edits.
#include "app/zolengthunit.h"
#include "app/zosettingvalue.h"
#include "forms/editors/zopdfdestinationeditwidget.h"
#include "pdf/zopdflibrary.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/pdf/pdfteststrings.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestnameddests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace {

// Key of the length unit setting. The unit tests write a ZoLengthUnit value under it before they
// build the editor, and init() clears it again before the next run.
const QString unitKey = QStringLiteral("measure/unit");

// A document loaded from memory, closed under the engine lock with its bytes kept until then.
class LoadedDocument
{
public:
    // The bytes are held as a member because FPDF_LoadMemDocument does not copy its buffer: it has
    // to outlive the open document. The handle is assigned in the body, not in the initialiser
    // list, so that the engine lock is taken first.
    explicit LoadedDocument(const QByteArray &p_bytes) : bytes(p_bytes)
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // The null argument is the password. A failed load leaves the handle null, which get()
        // passes on.
        handle = FPDF_LoadMemDocument(bytes.constData(), bytes.size(), nullptr);
    }
    ~LoadedDocument()
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // The destructor body runs before the members are destroyed, so the document is closed
        // while its bytes still exist.
        FPDF_CloseDocument(handle);
    }
    // The handle stays owned by this object. The tests declare the LoadedDocument before the
    // editor, so the editor, destroyed first, never outlives the document it was given.
    FPDF_DOCUMENT get() const { return handle; }

private:
    QByteArray bytes;
    FPDF_DOCUMENT handle = nullptr;
};

// The editor filled as the properties side menus fill it.
void fill(ZoPDFDestinationEditWidget &p_editor, int p_kind, const ZoPDFDestination &p_destination,
          FPDF_DOCUMENT p_document = nullptr, const QString &p_name = QString())
{
    // The setters run between setUpdating(true) and setUpdating(false), which marks them as
    // filling by code and not as edits by the user.
    p_editor.setUpdating(true);
    p_editor.setDocument(p_document);
    p_editor.setDestinationKind(p_kind);
    p_editor.setNamedDestination(p_name);
    p_editor.setDestination(p_destination);
    p_editor.setUpdating(false);
    // Drops whatever the setters may have queued, so that a test that counts announcements starts
    // with none pending.
    p_editor.cancelDelayedChanges();
}

// Finds a child by object name and by type, at any depth, so renaming a widget in the editor
// breaks these tests. Asking for QWidget matches on the name alone, which rowsShown() uses for its
// mixed list of fields.
template <typename T>
T *field(const ZoPDFDestinationEditWidget &p_editor, const char *p_name)
{
    T *found = p_editor.findChild<T *>(QLatin1String(p_name));
    // A missing field ends the whole run with its name, so callers can use the result without a
    // null check. QVERIFY would not do here: it returns without a value, and this function has to
    // return a pointer.
    if (!found)
        qFatal("no field %s", p_name);
    return found;
}

QLineEdit *lineEdit(const ZoPDFDestinationEditWidget &p_editor, const char *p_name)
{
    return field<QLineEdit>(p_editor, p_name);
}

// Types the text into the field and leaves it, as a user does.
void typeInto(QLineEdit *p_edit, const QString &p_text)
{
    // setText() emits textChanged but not editingFinished, so the signal that leaving the field
    // would send is emitted by hand. Tests that need only the change itself call setText() alone.
    p_edit->setText(p_text);
    emit p_edit->editingFinished();
}

// Takes the edges in the order the PDF FitR view stores them: left, bottom, right, top. The casts
// are needed because a braced list does not accept a narrowing from double to float.
ZoPDFDestination fitR(double p_left, double p_bottom, double p_right, double p_top)
{
    return ZoPDFDestination(0, ZoPDFDestination::ViewFitR,
                            {float(p_left), float(p_bottom), float(p_right), float(p_top)});
}

} // namespace

// Lets a ZoPDFDestination travel in a QVariant, as the data column of absentValues_data()
// requires. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ZoPDFDestination)

class TstZoPDFDestinationEditWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row, so no unit leaks from one row to the next. Tests
    // that set no unit of their own then expect centimetres, as in "0 cm".
    void init() { zoSetFallbackSettingValue(unitKey, QVariant()); }

    // FitR (left 100, bottom 200, right 300, top 400) shows left, top, width and height in
    // the chosen unit and comes back as it went in: exactly in points, to the four decimals
    // shown in other units.
    void fitRectangleRoundTrip_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<double>("tolerance");
        // The rectangle is shown as left, top, width and height, so the last two are 300 - 100 =
        // 200 and 400 - 200 = 200. A tolerance of 0 also asks for the whole destination to compare
        // equal further down.
        QTest::newRow("points") << int(ZoLengthUnitPoint) << QStringList{"100 pt", "400 pt", "200 pt", "200 pt"} << 0.0;
        // 100 / 72 is shown as 1,3889 and 200 / 72 as 2,7778. Reading them back gives 100,0008 and
        // 200,0016 points, so the right edge, their sum, is 300,0024. Two roundings add up there,
        // which the tolerance of 0,01 covers.
        QTest::newRow("inches") << int(ZoLengthUnitInch)
                                << QStringList{"1,3889 in", "5,5556 in", "2,7778 in", "2,7778 in"} << 0.01;
        // One point is 2,54 / 72 cm, so 100 points are 3,5278 cm and 400 points are 14,1111 cm.
        QTest::newRow("centimetres") << int(ZoLengthUnitCentimetre)
                                     << QStringList{"3,5278 cm", "14,1111 cm", "7,0556 cm", "7,0556 cm"} << 0.01;
    }
    void fitRectangleRoundTrip()
    {
        QFETCH(int, unit);
        QFETCH(QStringList, shown);
        QFETCH(double, tolerance);
        zoSetFallbackSettingValue(unitKey, unit);
        ZoPDFDestinationEditWidget editor;
        fill(editor, ZoPDFDestinationEditWidget::KindPage, fitR(100, 200, 300, 400));
        QCOMPARE(field<QComboBox>(editor, "viewModeComboBox")->currentText(), QStringLiteral("Fit page rectangle"));
        const QStringList texts{
            lineEdit(editor, "rectLeftLineEdit")->text(), lineEdit(editor, "rectTopLineEdit")->text(),
            lineEdit(editor, "rectWidthLineEdit")->text(), lineEdit(editor, "rectHeightLineEdit")->text()};
        QCOMPARE(texts, shown);
        const ZoPDFDestination back = editor.destination();
        QVERIFY(back.isValid());
        QCOMPARE(back.viewType(), int(ZoPDFDestination::ViewFitR));
        QVERIFY(back.hasLeft() && back.hasTop() && back.hasRight() && back.hasBottom() && !back.hasZoom());
        QVERIFY(std::abs(back.left() - 100) <= tolerance);
        QVERIFY(std::abs(back.bottom() - 200) <= tolerance);
        QVERIFY(std::abs(back.right() - 300) <= tolerance);
        QVERIFY(std::abs(back.top() - 400) <= tolerance);
        // The edge checks above leave out the page; this comparison takes in the destination as a
        // whole.
        if (tolerance == 0.0)
            QCOMPARE(back, fitR(100, 200, 300, 400));
    }

    // What a typed length becomes once the field is left, in the unit of the setting.
    void typedLengths_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("points");
        // 2,54 cm is one inch, or 72 points. A unit typed with the number wins over the unit of
        // the setting, which only decides how the result is shown. Whole numbers are shown without
        // decimals.
        QTest::newRow("centimetres into inches") << int(ZoLengthUnitInch) << "2,54 cm"
                                                 << "1 in" << 72.0;
        // A point is accepted as decimal sign on input, but the text is rewritten with a comma and
        // four decimals: 0,5 * 72 = 36 points.
        QTest::newRow("point as decimal point") << int(ZoLengthUnitInch) << "0.5in"
                                                << "0,5000 in" << 36.0;
        // A pica is 12 points, so 2 picas give 24. Blanks around the text and the case of the unit
        // do not matter.
        QTest::newRow("picas, upper case") << int(ZoLengthUnitPoint) << " 2 PICA "
                                           << "24 pt" << 24.0;
        // A bare number is read in the unit shown, not as 0.
        QTest::newRow("bare number, points") << int(ZoLengthUnitPoint) << "72"
                                             << "72 pt" << 72.0;
        QTest::newRow("bare number, inches") << int(ZoLengthUnitInch) << "1,5"
                                             << "1,5000 in" << 108.0;
        // Text that cannot be read becomes 0 in the unit of the setting; the 72 points the field
        // held before are not restored.
        QTest::newRow("not a length") << int(ZoLengthUnitInch) << "abc"
                                      << "0 in" << 0.0;
        QTest::newRow("unknown unit") << int(ZoLengthUnitInch) << "3 parsecs"
                                      << "0 in" << 0.0;
        // "inf" can pass as a number in a floating point parser, so this row makes sure that an
        // infinite value never reaches the destination.
        QTest::newRow("not finite") << int(ZoLengthUnitPoint) << "inf"
                                    << "0 pt" << 0.0;
    }
    void typedLengths()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, points);
        zoSetFallbackSettingValue(unitKey, unit);
        ZoPDFDestinationEditWidget editor;
        // The left value of 72 is present, so the x box starts checked and the typed text replaces
        // an existing value.
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(0, ZoPDFDestination::ViewXYZ, {72, 0, 0}));
        QCOMPARE(field<QCheckBox>(editor, "xCheckBox")->isChecked(), true);
        typeInto(lineEdit(editor, "xLineEdit"), typed);
        QCOMPARE(lineEdit(editor, "xLineEdit")->text(), shown);
        QCOMPARE(editor.destination().left(), points);
    }

    void leftOf72PointsInInches()
    {
        zoSetFallbackSettingValue(unitKey, int(ZoLengthUnitInch));
        ZoPDFDestinationEditWidget editor;
        // FitV carries one value, the left edge, and it appears in the same x field that the XYZ
        // view uses.
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(0, ZoPDFDestination::ViewFitV, {72}));
        QCOMPARE(lineEdit(editor, "xLineEdit")->text(), QStringLiteral("1 in"));
        QCOMPARE(editor.destination(), ZoPDFDestination(0, ZoPDFDestination::ViewFitV, {72}));
    }

    void zoomTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("zoom");
        // The typed number is a percentage while the destination stores a factor: 150 becomes 1,5.
        QTest::newRow("number") << "150"
                                << "150%" << 1.5;
        // A fraction is shown with two decimals, and 12,5 / 100 gives 0,125.
        QTest::newRow("comma and percent") << " 12,5 % "
                                           << "12,50%" << 0.125;
        // Unreadable text falls back to 100%, not to the 200% the editor was filled with.
        QTest::newRow("not a number") << "big"
                                      << "100%" << 1.0;
    }
    void zoomTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, zoom);
        ZoPDFDestinationEditWidget editor;
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(2, ZoPDFDestination::ViewXYZ, {0, 0, 2}));
        auto *combo = field<QComboBox>(editor, "zoomComboBox");
        QCOMPARE(combo->currentText(), QStringLiteral("200%"));
        // Pins the length of the preset list, and the next check pins its fourth entry, which has
        // to use the decimal comma. A change to the presets has to be matched here.
        QCOMPARE(combo->count(), 24);
        QCOMPARE(combo->itemText(3), QStringLiteral("6,25%"));
        // QComboBox::lineEdit() returns null for a combo box that is not editable, so this also
        // relies on the zoom box accepting free text.
        typeInto(combo->lineEdit(), typed);
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(editor.destination().zoom(), zoom);
    }

    // Absent values show "unchanged" behind an unchecked box and stay absent; an invalid
    // destination shows page 1, "Normal" and nothing else.
    void absentValues_data()
    {
        QTest::addColumn<ZoPDFDestination>("destination");
        QTest::addColumn<int>("page");
        // Pages are stored from 0 and shown from 1, so index 4 appears as 5. The last 0 stands for
        // an absent zoom, not for a zoom of zero.
        QTest::newRow("XYZ without zoom") << ZoPDFDestination(4, ZoPDFDestination::ViewXYZ, {10, 20, 0}) << 5;
        QTest::newRow("invalid") << ZoPDFDestination() << 1;
    }
    void absentValues()
    {
        QFETCH(ZoPDFDestination, destination);
        QFETCH(int, page);
        ZoPDFDestinationEditWidget editor;
        fill(editor, ZoPDFDestinationEditWidget::KindPage, destination);
        QCOMPARE(field<QSpinBox>(editor, "pageSpinBox")->value(), page);
        QCOMPARE(field<QComboBox>(editor, "viewModeComboBox")->currentText(), QStringLiteral("Normal"));
        QVERIFY(!field<QCheckBox>(editor, "zoomCheckBox")->isChecked());
        QCOMPARE(field<QComboBox>(editor, "zoomComboBox")->currentText(), QStringLiteral("unchanged"));
        QVERIFY(!field<QComboBox>(editor, "zoomComboBox")->isEnabled());
        const ZoPDFDestination back = editor.destination();
        QVERIFY(!back.hasZoom());
        // Only the invalid destination lacks left and top; the XYZ row has 10 and 20 there, so
        // these checks would fail for it.
        if (!destination.isValid()) {
            QCOMPARE(lineEdit(editor, "xLineEdit")->text(), QStringLiteral("unchanged"));
            QCOMPARE(lineEdit(editor, "yLineEdit")->text(), QStringLiteral("unchanged"));
            QVERIFY(!back.hasLeft() && !back.hasTop());
        }
    }

    // Checking a box starts from the default value; only a page destination lets it be edited.
    void checkBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("editable");
        QTest::newRow("page destination") << int(ZoPDFDestinationEditWidget::KindPage) << true;
        QTest::newRow("named destination") << int(ZoPDFDestinationEditWidget::KindNamed) << false;
    }
    void checkBoxes()
    {
        QFETCH(int, kind);
        QFETCH(bool, editable);
        ZoPDFDestinationEditWidget editor;
        // An invalid destination leaves the boxes unchecked, so each check below starts from
        // "unchanged".
        fill(editor, kind, ZoPDFDestination());
        // setChecked() emits toggled just as a click does, so the editor reacts as it would to the
        // user. For a named destination the text still changes to the default, but the field stays
        // disabled.
        field<QCheckBox>(editor, "xCheckBox")->setChecked(true);
        QCOMPARE(lineEdit(editor, "xLineEdit")->isEnabled(), editable);
        QCOMPARE(lineEdit(editor, "xLineEdit")->text(), QStringLiteral("0 cm"));
        field<QCheckBox>(editor, "zoomCheckBox")->setChecked(true);
        QCOMPARE(field<QComboBox>(editor, "zoomComboBox")->currentText(), QStringLiteral("100%"));
        // Unchecking drops the value and goes back to "unchanged", whatever the kind.
        field<QCheckBox>(editor, "xCheckBox")->setChecked(false);
        QCOMPARE(lineEdit(editor, "xLineEdit")->text(), QStringLiteral("unchanged"));
        QVERIFY(!lineEdit(editor, "xLineEdit")->isEnabled());
    }

    // Which rows each kind and view mode shows and lets be edited.
    void rowsShown_data()
    {
        // Kind and view mode are plain numbers here: the kind is passed on to fill(), and the view
        // index is the position in the view mode box. Reordering either one changes what these
        // rows test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("viewIndex");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<bool>("enabled");
        const QStringList always{"pageSpinBox", "viewModeComboBox"};
        // The names have to follow the order of the list in rowsShown(), because comparing string
        // lists depends on order. That is also why destNameLineEdit comes first in the named row.
        const QStringList rect{"rectLeftLineEdit", "rectTopLineEdit", "rectWidthLineEdit", "rectHeightLineEdit"};
        QTest::newRow("page, fit rectangle") << 1 << 4 << always + rect << true;
        QTest::newRow("named, fit rectangle") << 2 << 4 << QStringList{"destNameLineEdit"} + always + rect << true;
        QTest::newRow("page, normal") << 1 << 0 << always + QStringList{"zoomComboBox", "xLineEdit", "yLineEdit"}
                                      << true;
        // Fitting the width leaves only the top edge to choose, hence the y field; fitting the
        // height, below, leaves only the left edge, hence x.
        QTest::newRow("page, fit width") << 1 << 2 << always + QStringList{"yLineEdit"} << true;
        QTest::newRow("page, fit content height") << 1 << 7 << always + QStringList{"xLineEdit"} << true;
        QTest::newRow("page, fit page") << 1 << 1 << always << true;
        // With no destination or with an action, the page rows stay visible but the editor as a
        // whole is disabled.
        QTest::newRow("none") << 0 << 1 << always << false;
        QTest::newRow("action") << 3 << 1 << always << false;
    }
    void rowsShown()
    {
        QFETCH(int, kind);
        QFETCH(int, viewIndex);
        QFETCH(QStringList, visible);
        QFETCH(bool, enabled);
        ZoPDFDestinationEditWidget editor;
        fill(editor, kind, ZoPDFDestination(0, ZoPDFDestination::ViewFit, {}));
        field<QComboBox>(editor, "viewModeComboBox")->setCurrentIndex(viewIndex);
        QStringList shown;
        for (const char *name :
             {"destNameLineEdit", "pageSpinBox", "viewModeComboBox", "zoomComboBox", "xLineEdit", "yLineEdit",
              "rectLeftLineEdit", "rectTopLineEdit", "rectWidthLineEdit", "rectHeightLineEdit"}) {
            // The editor is never shown, so isVisible() would be false for every field.
            // isVisibleTo() tells whether the field would appear if the editor were shown.
            if (field<QWidget>(editor, name)->isVisibleTo(&editor))
                shown << QLatin1String(name);
        }
        QCOMPARE(shown, visible);
        QCOMPARE(editor.isEnabled(), enabled);
        // A named destination's page fields show where it leads; they are not edited.
        QCOMPARE(field<QSpinBox>(editor, "pageSpinBox")->isEnabledTo(&editor), kind != 2);
    }

    // With a document the page field stays within its pages; a destination to a page it
    // lacks is shown as it is and refused until the page is mended.
    void pagesTheDocumentLacks()
    {
        LoadedDocument document(ZoTestNamedDests::namedDestinationsPdf(0));
        // A null handle would look to the editor like having no document, and the page limits
        // below would then fail for the wrong reason.
        QVERIFY(document.get());
        ZoPDFDestinationEditWidget editor;
        auto *page = field<QSpinBox>(editor, "pageSpinBox");
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(1, ZoPDFDestination::ViewFit, {}),
             document.get());
        // The document has two pages, so the field runs up to 2 and page index 1 is the last valid
        // one.
        QCOMPARE(page->maximum(), 2);
        QCOMPARE(editor.destination(), ZoPDFDestination(1, ZoPDFDestination::ViewFit, {}));
        // QSpinBox clamps to its maximum, so 7 becomes 2.
        page->setValue(7);
        QCOMPARE(page->value(), 2);

        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(9, ZoPDFDestination::ViewFit, {}),
             document.get());
        // Index 9 is shown as page 10, beyond the two pages. The field has to let this value
        // through, since clamping it to 2 would silently point the destination at another page.
        QCOMPARE(page->value(), 10);
        QVERIFY(!editor.destination().isValid());
        // Choosing page 1, which exists, makes the destination valid again with index 0.
        page->setValue(1);
        QCOMPARE(editor.destination(), ZoPDFDestination(0, ZoPDFDestination::ViewFit, {}));

        // Without a document only the field's own range applies.
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(9, ZoPDFDestination::ViewFit, {}));
        // Filling the same editor without a document has to lift the limit left by the earlier
        // fill, and page index 9 is then accepted.
        QCOMPARE(page->maximum(), 999999999);
        QCOMPARE(editor.destination(), ZoPDFDestination(9, ZoPDFDestination::ViewFit, {}));
    }

    void namedDestinationsResolve()
    {
        LoadedDocument document(ZoTestNamedDests::namedDestinationsPdf(4));
        ZoPDFDestinationEditWidget editor;
        fill(editor, ZoPDFDestinationEditWidget::KindNamed, ZoPDFDestination(), document.get(),
             ZoTestNamedDests::nameOf(2));
        QCOMPARE(editor.namedDestination(), ZoTestNamedDests::nameOf(2));
        // The user's name resolves as it is typed.
        lineEdit(editor, "destNameLineEdit")->setText(ZoTestNamedDests::nameOf(3));
        // Destination 3 is FitH 3 on the second page.
        QCOMPARE(field<QSpinBox>(editor, "pageSpinBox")->value(), 2);
        // Index 2 is the fit width mode, which matches FitH.
        QCOMPARE(field<QComboBox>(editor, "viewModeComboBox")->currentIndex(), 2);
        // The 3 points of the destination are 3 * 2,54 / 72 = 0,1058 cm, shown in the y field
        // because FitH stores a top edge.
        QCOMPARE(lineEdit(editor, "yLineEdit")->text(), QStringLiteral("0,1058 cm"));
        QSignalSpy changes(&editor, &ZoPDFDestinationEditWidget::sDelayedChangesMade);
        // A name that the document does not define clears the fields to the look of an invalid
        // destination, so nothing of the previously resolved target stays on show.
        lineEdit(editor, "destNameLineEdit")->setText(QStringLiteral("missing"));
        QCOMPARE(field<QSpinBox>(editor, "pageSpinBox")->value(), 1);
        QCOMPARE(field<QComboBox>(editor, "viewModeComboBox")->currentText(), QStringLiteral("Normal"));
        QCOMPARE(lineEdit(editor, "yLineEdit")->text(), QStringLiteral("unchanged"));
        QVERIFY(changes.wait());
        // Another kind keeps no name.
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(), document.get(), QStringLiteral("x"));
        QCOMPARE(editor.namedDestination(), QString());
    }

    // Edits in one turn of the event loop are announced once; filling by code is not
    // announced at all.
    void oneAnnouncementPerBurst()
    {
        ZoPDFDestinationEditWidget editor;
        QSignalSpy changes(&editor, &ZoPDFDestinationEditWidget::sDelayedChangesMade);
        fill(editor, ZoPDFDestinationEditWidget::KindPage, ZoPDFDestination(0, ZoPDFDestination::ViewXYZ, {1, 2, 3}));
        // Gives anything still queued by fill() the chance to arrive before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);

        // Three edits in different fields follow without a return to the event loop. The count is
        // still 0 after them, since the signal is delayed and not sent from within the edit.
        field<QSpinBox>(editor, "pageSpinBox")->setValue(4);
        lineEdit(editor, "xLineEdit")->setText(QStringLiteral("3 cm"));
        field<QComboBox>(editor, "viewModeComboBox")->setCurrentIndex(4);
        QCOMPARE(changes.count(), 0);
        QVERIFY(changes.wait());
        // wait() returns at the first signal, so the loop runs once more to let a second one show
        // up if the edits had been announced separately.
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 1);

        lineEdit(editor, "yLineEdit")->setText(QStringLiteral("1 cm"));
        // Cancelling before the event loop runs discards the pending announcement, so the count
        // stays at 1.
        editor.cancelDelayedChanges();
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header; it has to carry this file's name.
ZO_TEST_MAIN_WITH(TstZoPDFDestinationEditWidget, ZoPdfTest::EngineScope)
#include "tst_zopdfdestinationeditwidget.moc"
