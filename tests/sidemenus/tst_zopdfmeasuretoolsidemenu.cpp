// The measure panel in a document view's "tool" tab: the rows each measure tool shows, the
// results it publishes, its scale conversion A:B read into the inputs and written back
// into the tool, and the inputs' limits.
#include "app/zoapplication.h"
#include "interaction/tools/zopdfmeasuretool.h"
#include "sidemenus/zopdfmeasuretoolsidemenu.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// A measure tool whose results the test hands it, as its measuring would.
class PublishingTool : public ZoPDFMeasureTool
{
public:
    using ZoPDFMeasureTool::ZoPDFMeasureTool;
    // Opens the way to storeResults(), so a test can feed chosen results through the call a real
    // measurement would use, without simulating mouse input on a page.
    void publishResults(const ZoPDFMeasureResults &p_results) { storeResults(p_results); }
};

// A shown document view with the hand tool and the three measure tools.
struct MeasureFixture
{
    // Builds the chain in the order it depends on: the PDF must be on disk before the document
    // opens it, and the view must exist before its tool manager and side menu can be asked for
    // anything. A constructor can't use QVERIFY to any effect on the test, so failures are left in
    // panel and toolsAdded for each test to check.
    MeasureFixture()
    {
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        ZoTest::writeFile(path, markedPagesPdf(1));
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        toolsAdded = tools()->addTool(new ZoPDFTool(ZoPDFTool::HandTool));
        // The ids run over the three measure tools, and subtracting DistanceTool turns an id into
        // the Type the constructor takes. The addTool() call stands left of the && so that it
        // still runs after an earlier failure, while one false result sticks in toolsAdded until
        // the end.
        for (ZoPDFToolId id : {4, 5, 6})
            toolsAdded = tools()->addTool(new PublishingTool(ZoPDFMeasureTool::Type(id - ZoPDFMeasureTool::DistanceTool))) && toolsAdded;
        view->resize(1000, 700);
        view->show();
        auto *stack = qobject_cast<QStackedWidget *>(menu()->tab(QStringLiteral("tool"))->contentWidget());
        // The measure panel is expected as the first page of the tab's stack. If either cast
        // fails, panel stays null.
        panel = stack ? qobject_cast<ZoPDFMeasureToolSideMenu *>(stack->widget(0)) : nullptr;
    }

    ZoPDFToolManager *tools() const { return view->toolManager(); }
    ZoSideMenu *menu() const { return view->rightSideMenu(); }
    // The static_cast holds only for ids 4, 5 and 6, which the constructor fills with
    // PublishingTool objects. The hand tool is a plain ZoPDFTool and must not be fetched through
    // here.
    PublishingTool *tool(int p_id) const { return static_cast<PublishingTool *>(tools()->tool(p_id)); }
    // Looks widgets up by object name, so renaming one in the panel's form makes this return null.
    // It dereferences panel, so a test has to verify panel first.
    template <typename Widget>
    Widget *child(const char *p_name) const
    {
        return panel->findChild<Widget *>(QLatin1String(p_name));
    }
    // Turns a row name into the object name of its line edit: "Width" becomes
    // "resultWidthLineEdit". isVisibleTo(panel) asks whether the row would show if the panel did,
    // so the answer depends on the row's own state and not on which tab or window is currently on
    // screen.
    bool rowShown(const char *p_row) const
    {
        return child<QLineEdit>(qPrintable(QStringLiteral("result%1LineEdit").arg(QLatin1String(p_row))))
            ->isVisibleTo(panel);
    }

    // Members are destroyed in reverse order, so the view goes first, then the command manager it
    // was given by pointer, and last the directory holding its PDF. Moving view above either of
    // them would break that.
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    // Not owned: it points into the view's widget tree and is valid only as long as view is.
    ZoPDFMeasureToolSideMenu *panel = nullptr;
    bool toolsAdded = false;
};

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the one named without that suffix. Each test builds its own MeasureFixture, so no tool or
// panel state carries over between tests or rows.
class TstZoPDFMeasureToolSideMenu : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    // Runs once before the other slots. The side menu creator has to be installed before any
    // fixture constructs its view, since the fixture looks for the panel right after construction.
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        ZoPDFSideMenuCreator::install();
    }

    // Each list names the complete set of rows for its tool: the test expects listed rows to be
    // shown and unlisted ones to be hidden.
    void rowsFollowTheTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("distance") << 4 << QStringList{"Distance"};
        QTest::newRow("angles") << 5 << QStringList{"Distance", "Width", "Height", "Angle1", "Angle2"};
        QTest::newRow("area") << 6 << QStringList{"Width", "Height", "Area"};
    }

    void rowsFollowTheTool()
    {
        QFETCH(int, tool);
        QFETCH(QStringList, rows);
        MeasureFixture fixture;
        // QVERIFY returns from the test function on failure, so a null panel stops here and is not
        // dereferenced by child() below.
        QVERIFY(fixture.panel && fixture.toolsAdded);
        // Before any measure tool: all rows, both groups disabled, no units chosen.
        for (const char *row : {"Distance", "Width", "Height", "Area", "Angle1", "Angle2"})
            QVERIFY(fixture.rowShown(row));
        QVERIFY(!fixture.child<QGroupBox>("resultsGroupBox")->isEnabled());
        QVERIFY(!fixture.child<QGroupBox>("scaleConvertGroupBox")->isEnabled());
        // An index of -1 is a combo box with no selection.
        QCOMPARE(fixture.child<QComboBox>("scaleConvertFromUnitComboBox")->currentIndex(), -1);
        QCOMPARE(fixture.child<QDoubleSpinBox>("scaleConvertToValueDoubleSpinBox")->value(), 1.0);

        fixture.tools()->setActiveTool(tool);
        QCOMPARE(fixture.menu()->currentTab(), fixture.menu()->tab(QStringLiteral("tool")));
        QCOMPARE(fixture.panel->currentTool(), fixture.tools()->tool(tool));
        // The panel keeps the base's title: the header shows the tab's tool tip.
        QCOMPARE(fixture.menu()->titleLabel()->text(), QStringLiteral("Tool menu"));
        for (const char *row : {"Distance", "Width", "Height", "Area", "Angle1", "Angle2"})
            QCOMPARE(fixture.rowShown(row), rows.contains(QLatin1String(row)));
        QVERIFY(fixture.child<QGroupBox>("resultsGroupBox")->isEnabled());

        // The hand tool disables the tab; the panel keeps its tool and rows.
        fixture.tools()->setActiveTool(ZoPDFTool::HandTool);
        QVERIFY(!fixture.menu()->isTabEnabled(QStringLiteral("tool")));
        QVERIFY(!fixture.menu()->isTabChecked(QStringLiteral("tool")));
        QCOMPARE(fixture.panel->currentTool(), fixture.tools()->tool(tool));
        for (const char *row : {"Distance", "Width", "Height", "Area", "Angle1", "Angle2"})
            QCOMPARE(fixture.rowShown(row), rows.contains(QLatin1String(row)));
    }

    void resultsShowAsPublished()
    {
        // Only the area tool's three values are set. The distance keeps its default, which has to
        // come out as an empty text and not as a zero.
        MeasureFixture fixture;
        QVERIFY(fixture.panel && fixture.toolsAdded);
        fixture.tools()->setActiveTool(6);
        ZoPDFMeasureResults results;
        results.width = 2.5;
        results.height = 3.0;
        results.area = 7.5;
        results.areaUnit = ZoDistanceUnitMetre;
        fixture.tool(6)->publishResults(results);
        // The texts use a decimal comma and four decimals, but a whole number drops them, so 2.5
        // gives "2,5000 cm" and 3.0 gives "3 cm". Only areaUnit was changed, so the lengths stay
        // in cm while the area reads m².
        QCOMPARE(fixture.child<QLineEdit>("resultWidthLineEdit")->text(), QStringLiteral("2,5000 cm"));
        QCOMPARE(fixture.child<QLineEdit>("resultHeightLineEdit")->text(), QStringLiteral("3 cm"));
        QCOMPARE(fixture.child<QLineEdit>("resultAreaLineEdit")->text(), QStringLiteral("7,5000 m²"));
        QVERIFY(fixture.child<QLineEdit>("resultDistanceLineEdit")->text().isEmpty());
        // Another tool's results do not reach the panel.
        results.width = 9.0;
        // Tool 4 is not the active one here, so the width of 9 must not replace the 2.5 on
        // display.
        fixture.tool(4)->publishResults(results);
        QCOMPARE(fixture.child<QLineEdit>("resultWidthLineEdit")->text(), QStringLiteral("2,5000 cm"));
        // A reset clears the texts.
        fixture.tool(6)->publishResults(ZoPDFMeasureResults());
        QVERIFY(fixture.child<QLineEdit>("resultWidthLineEdit")->text().isEmpty());
    }

    void scaleConversionIsWrittenIntoTheTool()
    {
        MeasureFixture fixture;
        QVERIFY(fixture.panel && fixture.toolsAdded);
        fixture.tools()->setActiveTool(4);
        ZoPDFMeasureTool *distance = fixture.tool(4);
        auto *active = fixture.child<QCheckBox>("scaleConvertActiveCheckBox");
        auto *fromValue = fixture.child<QDoubleSpinBox>("scaleConvertFromValueDoubleSpinBox");
        auto *fromUnit = fixture.child<QComboBox>("scaleConvertFromUnitComboBox");
        auto *toValue = fixture.child<QDoubleSpinBox>("scaleConvertToValueDoubleSpinBox");
        auto *toUnit = fixture.child<QComboBox>("scaleConvertToUnitComboBox");
        // A new tool: off, 1 cm = 1 cm, inputs disabled.
        QVERIFY(!active->isChecked());
        QCOMPARE(fromUnit->currentText(), QStringLiteral("cm"));
        QCOMPARE(toUnit->currentText(), QStringLiteral("cm"));
        // The casts give both list entries the same type; a braced list of different pointer types
        // would not compile in a range-based for.
        for (QWidget *input : {static_cast<QWidget *>(fromValue), static_cast<QWidget *>(toUnit)})
            QVERIFY(!input->isEnabled());

        // click() does nothing on a disabled button, so the check that follows also shows that
        // choosing the tool has enabled the group around this box.
        active->click();
        QVERIFY(distance->isScaleConvertActive());
        QVERIFY(fromValue->isEnabled() && fromUnit->isEnabled() && toValue->isEnabled() && toUnit->isEnabled());
        fromValue->setValue(2.0);
        // The enum value is used directly as the index, so the entries of each combo box must stay
        // in the order of its enum: length units for A, distance units for B.
        fromUnit->setCurrentIndex(ZoLengthUnitInch);
        toValue->setValue(100.0);
        toUnit->setCurrentIndex(ZoDistanceUnitMetre);
        QCOMPARE(distance->scaleConvertFromValue(), 2.0);
        QCOMPARE(distance->scaleConvertFromUnit(), int(ZoLengthUnitInch));
        QCOMPARE(distance->scaleConvertToValue(), 100.0);
        QCOMPARE(distance->scaleConvertToUnit(), int(ZoDistanceUnitMetre));
        // No selection is never handed on.
        fromUnit->setCurrentIndex(-1);
        toUnit->setCurrentIndex(-1);
        QCOMPARE(distance->scaleConvertFromUnit(), int(ZoLengthUnitInch));
        QCOMPARE(distance->scaleConvertToUnit(), int(ZoDistanceUnitMetre));

        // Off again: the inputs are disabled and keep their values, the tool too.
        active->click();
        QVERIFY(!distance->isScaleConvertActive());
        QVERIFY(!fromValue->isEnabled() && !toUnit->isEnabled());
        QCOMPARE(fromValue->value(), 2.0);
        QCOMPARE(toValue->value(), 100.0);
        QCOMPARE(distance->scaleConvertFromValue(), 2.0);

        // Each tool keeps its own conversion.
        fixture.tools()->setActiveTool(6);
        QVERIFY(!active->isChecked());
        QCOMPARE(fromValue->value(), 1.0);
        QCOMPARE(fromUnit->currentIndex(), int(ZoLengthUnitCentimetre));
        // Both unit boxes were left at -1 when tool 4 was last active, so finding metre here shows
        // that the panel reloads its inputs from the tool and does not remember its own widget
        // state.
        fixture.tools()->setActiveTool(4);
        QCOMPARE(fromValue->value(), 2.0);
        QCOMPARE(toUnit->currentIndex(), int(ZoDistanceUnitMetre));
    }

    // Lengths carry four decimals and angles three. 2.99999 rounds to 3 at either precision and is
    // then written as a whole number. Zero is a real measurement and keeps its unit, while -1
    // means not measured and gives an empty text.
    void resultTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("angle");
        QTest::newRow("decimals kept") << 2.54 << "2,5400 cm"
                                       << "2,540 °";
        QTest::newRow("whole number") << 254.0 << "254 cm"
                                      << "254 °";
        QTest::newRow("rounded to whole") << 2.99999 << "3 cm"
                                          << "3 °";
        QTest::newRow("zero") << 0.0 << "0 cm"
                              << "0 °";
        QTest::newRow("not measured") << -1.0 << ""
                                      << "";
    }

    void resultTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, length);
        QFETCH(QString, angle);
        ZoPDFMeasureResults results;
        results.distance = results.width = results.height = results.area = value;
        results.angle1 = results.angle2 = value;
        QCOMPARE(results.distanceText(), length);
        QCOMPARE(results.widthText(), length);
        QCOMPARE(results.heightText(), length);
        // The area text is the length text plus "²", but an unmeasured area must stay empty and
        // not become a lone "²".
        QCOMPARE(results.areaText(), length.isEmpty() ? QString() : length + QStringLiteral("²"));
        QCOMPARE(results.angle1Text(), angle);
        QCOMPARE(results.angle2Text(), angle);
    }

    // Covers both guards on value A: the spin box clamps what is typed, and the tool's setter
    // rejects what reaches it directly.
    void valueANeverReachesZero()
    {
        MeasureFixture fixture;
        QVERIFY(fixture.panel && fixture.toolsAdded);
        fixture.tools()->setActiveTool(4);
        auto *fromValue = fixture.child<QDoubleSpinBox>("scaleConvertFromValueDoubleSpinBox");
        auto *toValue = fixture.child<QDoubleSpinBox>("scaleConvertToValueDoubleSpinBox");
        QCOMPARE(fromValue->decimals(), 4);
        QCOMPARE(fromValue->maximum(), 10000000.0);
        fixture.child<QCheckBox>("scaleConvertActiveCheckBox")->click();
        // QDoubleSpinBox clamps to its minimum, so 0 turns into 0.0001, the smallest step four
        // decimals can express, and that clamped value is what the tool receives.
        fromValue->setValue(0.0);
        QCOMPARE(fromValue->value(), 0.0001);
        QCOMPARE(fixture.tool(4)->scaleConvertFromValue(), 0.0001);
        // The tool refuses what would divide by nothing, whoever sets it.
        for (double refused : {0.0, -2.0, qInf(), qQNaN()}) {
            // Calls the setter without the spin box in between. A refused value leaves the
            // previous 0.0001 in place.
            fixture.tool(4)->setScaleConvertFromValue(refused);
            QCOMPARE(fixture.tool(4)->scaleConvertFromValue(), 0.0001);
        }
        // B may be 0: it multiplies.
        toValue->setValue(0.0);
        QCOMPARE(fixture.tool(4)->scaleConvertToValue(), 0.0);
    }
};

ZO_TEST_MAIN(TstZoPDFMeasureToolSideMenu)

#include "tst_zopdfmeasuretoolsidemenu.moc"
