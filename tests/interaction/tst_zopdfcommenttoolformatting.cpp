// The comment tools' formatting: colours that follow the tool (automatic colours become the
// new tool's default, chosen ones stay), what each kind of tool is offered, clamped values,
// and the formatting commands of a real document view acting on it and publishing it.
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/tools/zopdfcommenttool.h"
#include "interaction/tools/zopdfcommenttoolformatting.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/commands/zocommentformattingcommands.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QtTest>

#include <cmath>

using namespace ZoViewTest;
namespace Id = ZoCommandIds;

namespace {

// These are single bits, used in the steps below as 1, 2 and 4, in this order. What a tool offers
// is their sum, so 6 means automatic or chosen and 5 means none or chosen.
constexpr int None = ZoPDFColorTypeNone;
constexpr int Automatic = ZoPDFColorTypeAutomatic;
constexpr int Given = ZoPDFColorTypeGiven;

// Runs steps on a formatting: "tool N" activates a tool, "stroke T #rrggbb" and
// "fill T #rrggbb" set a colour as the colour commands do.
void run(ZoPDFCommentToolFormatting &p_formatting, const QStringList &p_steps)
{
    // The steps run in order on the same object, because the outcome depends on which tool was
    // active when a colour was set. A step with an unknown first word is passed over without a
    // failure, so a misspelt one goes unnoticed.
    for (const QString &step : p_steps) {
        // A step may leave out the colour, as "stroke 1" does. value(2) then gives an empty string
        // and so an invalid QColor, whereas at(1) requires the number to be there.
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.at(0) == QLatin1String("tool"))
            p_formatting.onToolActivated(words.at(1).toInt());
        else if (words.at(0) == QLatin1String("stroke"))
            p_formatting.setStrokeColor(words.at(1).toInt(), QColor(words.value(2)), true);
        else if (words.at(0) == QLatin1String("fill"))
            p_formatting.setFillColor(words.at(1).toInt(), QColor(words.value(2)), true);
    }
}

// The view's formatting, as the tools and commands find it.
ZoPDFCommentToolFormatting *formattingOf(ViewFixture &p_fixture)
{
    // The manager hands out formattings by key as a base type; the cast gives null when it finds
    // nothing of the expected class, so tests check the pointer before relying on it.
    return dynamic_cast<ZoPDFCommentToolFormatting *>(
        p_fixture.documentView->toolManager()->toolFormatting(ZoPDFToolManager::CommentFormattingKey));
}

} // namespace

// One group of tests drives a bare formatting object with tool numbers and setters, without a
// view. The other opens a document view, switches tools through its tool manager, runs commands by
// id, and then looks both at the view's formatting and at the data the command publishes. Every
// test makes its own formatting or fixture, so values set in one never carry over to the next.
class TstZoPDFCommentToolFormatting : public QObject
{
    Q_OBJECT

private:
    // A member, so the engine scope spans all the slots, including those that open a document.
    ZoPdfTest::EngineScope engine;

    static ZoCommandManager *commands(ViewFixture &p_fixture) { return p_fixture.documentView->commandManager(); }
    // The command is used as soon as it is found, without a null check, so the id must be one that
    // the view has registered.
    static bool enabled(ViewFixture &p_fixture, int p_id)
    {
        return commands(p_fixture)->findCommand(p_id)->isEnabled();
    }
    static QVariant data(ViewFixture &p_fixture, int p_id, const QString &p_key)
    {
        return commands(p_fixture)->findCommand(p_id)->customData().value(p_key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // The rectangle drawn by mouse in a later test must become a selectable object, so the
        // creator is in place before any view is opened.
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    // Tool numbers used in the steps: 0 hand, 4 measure, 8 highlight, 14 strike-out, 21 ink pen,
    // 23 line, 25 rectangle, 26 ellipse. The colour column is what is stored, the effective one is
    // what would be painted.
    void strokeColourFollowsTheTool_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("effective");

        const QColor yellow(255, 255, 0), red(255, 0, 0), blue(0, 0, 255);
        QTest::newRow("highlight, automatic") << QStringList{"tool 8"} << Automatic << yellow << yellow;
        QTest::newRow("then strike-out") << QStringList{"tool 8", "tool 14"} << Automatic << red << red;
        // A chosen colour is not tied to the tool it was chosen in: it passes through strike-out,
        // whose own default is red, and comes back unchanged.
        QTest::newRow("a chosen blue survives both")
            << QStringList{"tool 8", "stroke 4 #0000ff", "tool 14", "tool 8"} << Given << blue << blue;
        // The green that comes with the automatic type is ignored; the active highlight tool's
        // yellow is taken at once, without waiting for another tool change.
        QTest::newRow("automatic asked for while a tool is active")
            << QStringList{"tool 8", "stroke 4 #0000ff", "stroke 2 #00ff00"} << Automatic << yellow << yellow;
        // A line has to be visible, so it does not offer "none". The type falls back to automatic
        // and the colour to the line's blue.
        QTest::newRow("rectangle without outline, then line")
            << QStringList{"tool 25", "stroke 1", "tool 23"} << Automatic << blue << blue;
        // An ellipse may go without an outline, so the type is kept. The stored colour is still
        // blue, while the effective colour is transparent.
        QTest::newRow("rectangle without outline, then ellipse keeps none")
            << QStringList{"tool 25", "stroke 1", "tool 26"} << None << blue << QColor(Qt::transparent);
        QTest::newRow("type 0 changes nothing")
            << QStringList{"tool 21", "stroke 0 #ff0000"} << Automatic << QColor(Qt::cyan) << QColor(Qt::cyan);
        // The hand tool in between must not replace the stored automatic colour with its own.
        QTest::newRow("hand tool and back keeps the tool's colour")
            << QStringList{"tool 14", "tool 0", "tool 14"} << Automatic << red << red;
        QTest::newRow("a tool that makes no comment")
            << QStringList{"tool 8", "tool 4"} << Automatic << QColor(Qt::black) << QColor(Qt::black);
    }

    void strokeColourFollowsTheTool()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, type);
        QFETCH(QColor, color);
        QFETCH(QColor, effective);
        ZoPDFCommentToolFormatting formatting;
        run(formatting, steps);
        QCOMPARE(formatting.strokeColor().type, type);
        QCOMPARE(formatting.strokeColor().color, color);
        // The stored colour and the effective one are compared separately, since with type none
        // they differ.
        QCOMPARE(formatting.effectiveStrokeColor(), effective);
    }

    // Fills differ from strokes in where they start and in the automatic colour, so they are
    // followed through one sequence on a single object; each step builds on the one before.
    void fillColourFollowsTheTool()
    {
        ZoPDFCommentToolFormatting formatting;
        // A fill is none until chosen; automatic means white.
        run(formatting, {"tool 25"});
        // Having no fill is expressed by an effective colour with alpha 0, so painting code needs
        // no separate case for it.
        QCOMPARE(formatting.fillColor().type, None);
        QCOMPARE(formatting.effectiveFillColor().alpha(), 0);
        // As with strokes, the colour given along with the automatic type is dropped: red goes in
        // and white is stored.
        run(formatting, {"fill 2 #ff0000"});
        QCOMPARE(formatting.fillColor().color, QColor(Qt::white));
        // The line offers none or chosen: automatic turns into the first it allows.
        run(formatting, {"tool 23"});
        // The type becomes chosen and not none, and white is kept, so the fill looks the same
        // after the change of tool.
        QCOMPARE(formatting.fillColor().type, Given);
        QCOMPARE(formatting.effectiveFillColor(), QColor(Qt::white));
    }

    // The two type columns are sums of the bits 1 none, 2 automatic and 4 chosen; 0 means the tool
    // has no such colour at all.
    void whatEachToolOffers_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("strokeTypes");
        QTest::addColumn<int>("fillTypes");
        QTest::addColumn<bool>("opacity");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("eraser");
        QTest::addColumn<bool>("dashes");
        QTest::addColumn<bool>("icon");

        // Opacity is offered although the fill types are 0: it does not depend on the tool having
        // a fill colour.
        QTest::newRow("highlight") << 8 << 6 << 0 << true << false << false << false << false;
        QTest::newRow("text note") << 29 << 6 << 0 << true << false << false << false << true;
        QTest::newRow("ink pen") << 21 << 6 << 0 << true << true << false << false << false;
        // The eraser has a width of its own, kept apart from the stroke width, so exactly one of
        // the two columns is true here.
        QTest::newRow("ink eraser") << 22 << 0 << 0 << false << false << true << false << false;
        QTest::newRow("polyline") << 28 << 6 << 5 << true << true << false << true << false;
        // An open polyline without a stroke would leave nothing to see, so its stroke types are 6;
        // the polygon below also allows none, which makes 7.
        QTest::newRow("polygon") << 27 << 7 << 5 << true << true << false << true << false;
        QTest::newRow("measure") << 4 << 0 << 0 << false << false << false << false << false;
    }

    void whatEachToolOffers()
    {
        // Only the tool is fetched by hand. QTEST fetches the column named in its second argument
        // and compares with that.
        QFETCH(int, tool);
        ZoPDFCommentToolFormatting formatting;
        formatting.onToolActivated(tool);
        QTEST(formatting.strokeColorPossibleTypes(), "strokeTypes");
        QTEST(formatting.fillColorPossibleTypes(), "fillTypes");
        // Stroke and fill opacity are joined because one command sets both; a tool that offered
        // just one of them would count as offering neither.
        QTEST(formatting.isStrokeOpacityAvailable() && formatting.isFillOpacityAvailable(), "opacity");
        QTEST(formatting.isStrokeWidthAvailable(), "width");
        QTEST(formatting.isEraserWidthAvailable(), "eraser");
        QTEST(formatting.isDashPatternAvailable(), "dashes");
        QTEST(formatting.isIconAvailable(), "icon");
        // Line endings apply only to a selected comment that has them.
        QVERIFY(!formatting.isLineStartStyleAvailable() && !formatting.isLineEndStyleAvailable());
    }

    // Out-of-range numbers are brought to the nearest limit and not refused: opacity lies within 0
    // and 1, and a width cannot go below 0.
    void valuesAreClamped()
    {
        ZoPDFCommentToolFormatting formatting;
        formatting.onToolActivated(21);
        formatting.setStrokeOpacity(1.7);
        QCOMPARE(formatting.strokeOpacity(), 1.0);
        formatting.setStrokeOpacity(-0.2);
        QCOMPARE(formatting.strokeOpacity(), 0.0);
        QCOMPARE(formatting.effectiveStrokeColor().alpha(), 0);
        // NaN is false in every comparison, so it can slip through a limit check made of plain
        // comparisons. It has to end as 0, or it would spread into the alpha value.
        formatting.setStrokeOpacity(std::nan(""));
        QCOMPARE(formatting.strokeOpacity(), 0.0);
        formatting.setStrokeOpacity(0.5);
        // Half of 255 is 127.5, which is rounded up to 128 and not cut to 127.
        QCOMPARE(formatting.effectiveStrokeColor().alpha(), 128);
        formatting.setStrokeWidth(-3);
        QCOMPARE(formatting.strokeWidth(), 0.0);
        formatting.setEraserWidth(std::nan(""));
        QCOMPARE(formatting.eraserWidth(), 0.0);
    }

    // A bare formatting has no view and so no selected comment. Under the hand tool it then offers
    // no types, shows black, and must leave the stored values alone.
    void theHandToolWithoutSelectionFormatsNothing()
    {
        ZoPDFCommentToolFormatting formatting;
        // Leaves values that differ from the defaults, so that any later change or reset can be
        // seen.
        run(formatting, {"tool 25", "stroke 4 #00ff00"});
        formatting.setStrokeWidth(7);
        formatting.onToolActivated(ZoPDFTool::HandTool);
        QCOMPARE(formatting.strokeColorPossibleTypes(), 0);
        QCOMPARE(formatting.strokeColor().color, QColor(Qt::black));
        QVERIFY(!formatting.isStrokeWidthAvailable());
        // Both setters are called while nothing can be formatted. If they reached the stored
        // values, the rectangle tool would come back with width 1 and red.
        formatting.setStrokeWidth(1);
        formatting.setStrokeColor(Given, Qt::red, true);
        // What the rectangle tool left is still there.
        formatting.onToolActivated(25);
        // The width is the 7 set before the hand tool came, not the 1 tried under it.
        QCOMPARE(formatting.strokeWidth(), 7.0);
        QCOMPARE(formatting.strokeColor().color, QColor(Qt::green));
    }

    void theEraserShowsAndSetsItsOwnWidth()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        ZoPDFCommentToolFormatting *formatting = formattingOf(fixture);
        QVERIFY(formatting);
        tools->setActiveTool(ZoPDFTool::InkEraserTool);
        // The width command publishes under the same key for both tools, but with the eraser
        // active the value is the eraser's width, 5, and not the stroke width, 2.
        QCOMPARE(data(fixture, Id::CommentStrokeWidth, QStringLiteral("stroke_width")).toDouble(), 5.0);
        QVERIFY(enabled(fixture, Id::CommentStrokeWidth));
        for (int id : {Id::CommentStrokeColor, Id::CommentFillColor, Id::CommentOpacity, Id::CommentDashPattern})
            QVERIFY2(!enabled(fixture, id), qPrintable(QString::number(id)));

        ZoCommentStrokeWidthCommand::Arguments width;
        width.strokeWidth = 4.0;
        QCOMPARE(commands(fixture)->executeCommand(Id::CommentStrokeWidth, &width), int(ZoCommand::ResultDone));
        QCOMPARE(formatting->eraserWidth(), 4.0);
        // The command must change the width of the active tool only; the pen's 2 must not follow
        // the eraser's 4.
        QCOMPARE(formatting->strokeWidth(), 2.0);
        QCOMPARE(data(fixture, Id::CommentStrokeWidth, QStringLiteral("stroke_width")).toDouble(), 4.0);
        // The pen shows its stroke width again.
        tools->setActiveTool(21);
        QCOMPARE(data(fixture, Id::CommentStrokeWidth, QStringLiteral("stroke_width")).toDouble(), 2.0);
    }

    // Goes through the commands and not the setters, so it also covers how arguments are passed on
    // and what is published afterwards.
    void colourAndOpacityCommands()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFCommentToolFormatting *formatting = formattingOf(fixture);
        fixture.documentView->toolManager()->setActiveTool(25);

        // Automatic means the kind's default, whatever colour comes with it.
        ZoCommentStrokeColorCommand::Arguments stroke;
        // Green is sent along on purpose: the result must be the rectangle's own blue, in the
        // formatting as well as in the published data.
        stroke.colorType = Automatic;
        stroke.color = Qt::green;
        QCOMPARE(commands(fixture)->executeCommand(Id::CommentStrokeColor, &stroke), int(ZoCommand::ResultDone));
        QCOMPARE(formatting->strokeColor().color, QColor(Qt::blue));
        QCOMPARE(data(fixture, Id::CommentStrokeColor, QStringLiteral("color")).value<QColor>(), QColor(Qt::blue));
        // Type 0 stands for no change of type, and the red that comes with it must not be stored
        // either.
        stroke.colorType = 0;
        stroke.color = Qt::red;
        commands(fixture)->executeCommand(Id::CommentStrokeColor, &stroke);
        QCOMPARE(formatting->strokeColor(), (ZoPDFTypedColor{Automatic, Qt::blue}));

        // One opacity for stroke and fill, clamped.
        ZoCommentFillColorCommand::Arguments fill;
        fill.colorType = Given;
        fill.color = Qt::red;
        commands(fixture)->executeCommand(Id::CommentFillColor, &fill);
        ZoCommentOpacityCommand::Arguments opacity;
        opacity.opacity = 0.4;
        commands(fixture)->executeCommand(Id::CommentOpacity, &opacity);
        QCOMPARE(formatting->strokeOpacity(), 0.4);
        // The one opacity command reached the fill too: 0.4 * 255 = 102.
        QCOMPARE(formatting->effectiveFillColor().alpha(), 102);
        opacity.opacity = 3.0;
        commands(fixture)->executeCommand(Id::CommentOpacity, &opacity);
        QCOMPARE(formatting->effectiveFillColor().alpha(), 255);
        // What is published is the clamped 1.0 and not the 3.0 that was asked for, so a control
        // bound to it shows the value in force.
        QCOMPARE(data(fixture, Id::CommentOpacity, QStringLiteral("opacity")).toDouble(), 1.0);
    }

    void anUncheckedToolActionActivatesTheHandTool()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        // Declared after the fixture, so it is destroyed first, while the command manager it
        // refers to still exists.
        ZoCommandAction action(commands(fixture), Id::activateTool(8), QIcon(), QString(), true, 0);
        action.trigger();
        QCOMPARE(tools->activeToolId(), 8);
        QVERIFY(action.isChecked());
        // Triggering the checked action again unchecks it. The tool must not stay active behind an
        // unchecked button, so the view goes back to the hand tool.
        action.trigger();
        QVERIFY(!action.isChecked());
        QCOMPARE(tools->activeToolId(), ZoPDFTool::HandTool);
    }

    // With a comment selected, the hand tool's formatting reads from and writes to that comment.
    // The values kept for the drawing tools are a separate set and must not change.
    void theHandToolFormatsTheSelectedComment()
    {
        ViewFixture fixture(1, QSize(500, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFAnnotationHelper::setAuthorNameSource([] { return QStringLiteral("Tester"); });
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        ZoPDFCommentToolFormatting *formatting = formattingOf(fixture);
        tools->setActiveTool(25);
        // A rectangle drawn by mouse hands over to the hand tool with itself selected.
        const auto send = [&fixture](QEvent::Type p_type, const QPointF &p_page, Qt::MouseButtons p_held) {
            // Positions are given in page points and converted for page index 0, so the drawn
            // rectangle does not depend on scroll position or zoom.
            const QPointF at = ZoPDFCommentTool::viewPoint(fixture.view, 0, p_page);
            // Follows Qt's rules for mouse events: a move names no button of its own and only
            // lists those held, and on release the button is already gone from the held ones.
            QMouseEvent event(p_type, at, fixture.view->mapToGlobal(at.toPoint()),
                              p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, p_held, Qt::NoModifier);
            // sendEvent() handles the event before it returns, so the checks after the release
            // need not wait for the event loop.
            QApplication::sendEvent(fixture.view, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
        send(QEvent::MouseMove, QPointF(160, 150), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPointF(160, 150), Qt::NoButton);
        // The name source outlives the fixture, so it is emptied as soon as the comment is made
        // and later tests do not see it.
        ZoPDFAnnotationHelper::setAuthorNameSource({});
        QCOMPARE(tools->activeToolId(), ZoPDFTool::HandTool);
        FPDF_ZOANNOTATION square = nullptr;
        {
            // Direct engine calls need the engine's mutex. The inner block releases it right after
            // the call, before the commands below start their own work.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            square = FPDFZoAnnot_Get(fixture.view->pdfDocument()->engineDocument(), 0, 0);
        }
        QVERIFY(square);
        QVERIFY(enabled(fixture, Id::CommentStrokeColor) && enabled(fixture, Id::CommentOpacity));
        QCOMPARE(formatting->strokeColor().color, QColor(Qt::blue));

        // One opacity for stroke and fill, written into the comment; the tool's own stays.
        ZoCommentOpacityCommand::Arguments opacity;
        opacity.opacity = 0.5;
        QCOMPARE(commands(fixture)->executeCommand(Id::CommentOpacity, &opacity), int(ZoCommand::ResultDone));
        // The comment stores its opacity as a whole number up to 255, so 0.5 comes back as 127/255
        // or 128/255, about 0.498 or 0.502. An exact comparison would fail.
        QVERIFY(qAbs(formatting->strokeOpacity() - 0.5) < 0.01);
        QCOMPARE(data(fixture, Id::CommentOpacity, QStringLiteral("opacity")).toDouble(), formatting->strokeOpacity());
        unsigned int alpha = 0;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // Asks the engine itself, which shows that the opacity was written into the annotation
            // and not merely remembered by the formatting.
            QVERIFY(FPDFZoAnnot_GetOpacity(square, &alpha));
        }
        QVERIFY(qAbs(int(alpha) - 128) <= 1);
        ZoCommentStrokeWidthCommand::Arguments width;
        width.strokeWidth = 4.0;
        commands(fixture)->executeCommand(Id::CommentStrokeWidth, &width);
        QCOMPARE(formatting->strokeWidth(), 4.0);
        tools->setActiveTool(25);
        // Back under the rectangle tool the defaults 1.0 and 2.0 show, not the 0.5 and 4 given to
        // the selected comment.
        QCOMPARE(formatting->strokeOpacity(), 1.0);
        QCOMPARE(formatting->strokeWidth(), 2.0);
    }

    void theHandToolWithoutSelectionDisablesEveryFormattingCommand()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        tools->setActiveTool(25);
        // Checked first so that the disabled state below is known to come from the change to the
        // hand tool.
        QVERIFY(enabled(fixture, Id::CommentStrokeColor));
        tools->setActiveTool(ZoPDFTool::HandTool);
        for (int id : {Id::CommentStrokeColor, Id::CommentFillColor, Id::CommentOpacity, Id::CommentStrokeWidth,
                       Id::CommentDashPattern, Id::CommentLineStartStyle, Id::CommentLineEndStyle, Id::CommentIcon})
            QVERIFY2(!enabled(fixture, id), qPrintable(QString::number(id)));
        ZoCommentStrokeWidthCommand::Arguments width;
        width.strokeWidth = 9.0;
        // The command can still be executed by id while disabled, and it answers that it is done.
        // What counts is that it has no effect, which the next lines check.
        QCOMPARE(commands(fixture)->executeCommand(Id::CommentStrokeWidth, &width), int(ZoCommand::ResultDone));
        tools->setActiveTool(25);
        // The rectangle tool still has the default 2, so the 9 was not stored for later use.
        QCOMPARE(formattingOf(fixture)->strokeWidth(), 2.0);
    }
};

ZO_TEST_MAIN(TstZoPDFCommentToolFormatting)
#include "tst_zopdfcommenttoolformatting.moc"
