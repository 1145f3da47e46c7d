// The ribbon's pick items for the look of comments (colours, opacity, stroke width) against
// probe commands: what they show of the published state, what a pick asks the command for,
// how the colour icons are tinted, and the variants that report by signal.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "tests/support/zotestmain.h"
#include "widgets/misc/zocolorpickbutton.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zoslider.h"
#include "widgets/ribbon/zocoloricontint.h"
#include "widgets/ribbon/zocolorpickmenu.h"
#include "widgets/ribbon/zocolorpickmenucommandaction.h"
#include "widgets/ribbon/zocolorpickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zocolorpickmenuwoccustomribbontoolbutton.h"
#include "widgets/ribbon/zocommentstrokewidthcommandaction.h"
#include "widgets/ribbon/zocommentstrokewidthcustomribbonitem.h"
#include "widgets/ribbon/zoopacitypickmenu.h"
#include "widgets/ribbon/zoopacitypickmenucommandaction.h"
#include "widgets/ribbon/zoopacitypickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zoopacitypickmenuwoccustomribbontoolbutton.h"
#include "widgets/ribbon/zoopacitypickwidget.h"
#include "widgets/ribbon/zostrokewidthwoccustomribbonitem.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Short names for the three command ids under test, so that each test can build its probe command
// and the item it drives with the same id.
constexpr ZoCommandId StrokeColor = ZoCommandIds::CommentStrokeColor;
constexpr ZoCommandId Opacity = ZoCommandIds::CommentOpacity;
constexpr ZoCommandId StrokeWidth = ZoCommandIds::CommentStrokeWidth;
// Items built with this id get no popup and no default action. The inert tests check that they
// neither show a menu nor run anything.
constexpr ZoCommandId NoCommand = -1;

// The stroke drawing has a black bar near its bottom edge. barColor() samples that bar to learn
// which colour an item has been tinted with.
const QString strokeIcon = QStringLiteral(":img/menu/comment_stroke_color.svg");
const QString strokeNoneIcon = QStringLiteral(":img/menu/comment_stroke_color_none.svg");

// Keeps the custom data of each run. Like the formatting commands, it publishes what it
// was given: the action's data reaches the command, which hands it to every action.
class ProbeCommand : public ZoCommand
{
public:
    ProbeCommand(ZoCommandId p_id, ZoCommandContext *p_context) : ZoCommand(p_id, p_context) {}
    // Holds one entry per execution, oldest first. Tests compare its size as well as its content,
    // so a pick that runs the command twice fails just as one that runs nothing does.
    QList<QVariantHash> runs;

protected:
    int execute() override
    {
        // The data is copied at the moment of the run, so a later setCustomData() cannot alter
        // what an earlier entry recorded.
        runs.append(customData());
        return ResultDone;
    }
};

// An empty context is enough, as ProbeCommand only passes it on to the ZoCommand constructor.
class Context : public ZoCommandContext
{};

// Answers the next modal colour dialog: with p_color, or cancels it when p_color is invalid.
// Looks for the dialog every 20 ms, for up to 20 s.
void answerColorDialog(const QColor &p_color, int p_tries = 1000)
{
    // Call this before the click or trigger that opens the dialog. That call returns only once the
    // dialog is closed, so the answer has to come from a timer already waiting, which fires in the
    // dialog's own event loop. Both values are captured by copy because the function has returned
    // by then.
    QTimer::singleShot(20, [p_color, p_tries]() {
        // The cast gives null both when no modal widget is up and when the active one is something
        // other than a colour dialog. Either way the function looks again later.
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Each retry passes on one try fewer, so the chain ends after 1000 further looks. It
            // then stops without failing the test itself.
            if (p_tries > 0)
                answerColorDialog(p_color, p_tries - 1);
            return;
        }
        // The colour must be set before accept(), since accepting reports whatever colour is
        // current at that moment.
        if (p_color.isValid()) {
            dialog->setCurrentColor(p_color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// An 8 x 1 drawing of the pixels the tint must tell apart, left to right.
QImage tintProbeImage()
{
    // ARGB32 is not premultiplied, so the half-transparent pixel keeps exactly the channel values
    // written here.
    QImage image(8, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));       // black: tinted
    image.setPixel(1, 0, qRgba(0, 0, 0, 128));       // half-transparent black: tinted, alpha kept
    image.setPixel(2, 0, qRgba(5, 5, 5, 255));       // within 5: tinted
    image.setPixel(3, 0, qRgba(6, 0, 0, 255));       // one channel off by 6: kept
    image.setPixel(4, 0, qRgba(0, 0, 0, 0));         // transparent black: kept
    image.setPixel(5, 0, qRgba(255, 255, 255, 255)); // white: kept
    image.setPixel(6, 0, qRgba(35, 38, 41, 255));    // the drawings' dark grey: kept
    // A new QImage starts with undefined pixels, so the last one is filled too.
    // tintRecoloursBlack() does not check it.
    image.setPixel(7, 0, qRgba(0, 0, 0, 255));
    return image;
}

} // namespace

// Each test follows one path. probe() registers a recording command, an item is built on the same
// manager, and setCustomData() on the command publishes state that the item must show. A pick on
// the item then comes back through execute() and lands in the command's runs. The variants without
// a command are watched through their signals instead. The context and the temporary directory
// last for the whole class, while the manager is new for each test row, so no command or action
// carries over.
class TstZoPickItems : public QObject
{
    Q_OBJECT

    Context context;
    // Made in init() and destroyed in cleanup(). It is declared after the context, so it is also
    // destroyed before the context that its commands were built with.
    std::unique_ptr<ZoCommandManager> manager;
    // Takes the drawing that tintRecoloursBlack() writes, and removes it together with the
    // directory when the test object is destroyed.
    QTemporaryDir dir;

    // Registers a recording command under p_id and returns it, or returns null when the manager
    // refuses it. A refused command is deleted here because nobody else has taken it, while no
    // test deletes an accepted one.
    ProbeCommand *probe(ZoCommandId p_id)
    {
        auto *command = new ProbeCommand(p_id, &context);
        if (!manager->registerCommand(command)) {
            delete command;
            return nullptr;
        }
        // Lets items built before the command find it. strokeWidthItemFollowsItsCommand() depends
        // on this: its item is greyed until probe() returns.
        manager->refreshCommandActions(false);
        return command;
    }

    // Builds a colour button on the current manager. With a null parent the caller owns the
    // result, which is why the tests put it in a unique_ptr at once.
    ZoColorPickMenuCustomRibbonToolButton *colorButton(QWidget *p_parent, ZoCommandId p_id,
                                                       const QString &p_noneIcon = strokeNoneIcon)
    {
        // These tint settings recolour pixels within 5 of black in each channel and keep each
        // pixel's own alpha. The drawing's black bar therefore takes the picked colour unchanged,
        // and barColor() can compare it exactly.
        auto *button = new ZoColorPickMenuCustomRibbonToolButton(
            p_parent, 4, p_id, manager.get(), strokeIcon, p_noneIcon, QStringLiteral("Stroke color"),
            QStringLiteral("help"), ZoColorIconTint::RecolourMatching, Qt::black, 5, ZoColorIconTint::SourceAlpha);
        // Its action starts greyed until the manager finds the command.
        manager->refreshCommandActions(false);
        return button;
    }

    // Types as the user does: into the widget that has the focus, which for a box's field
    // is the box.
    static void type(QLineEdit *p_field, const QString &p_text)
    {
        // Keys sent to the inner field of a combo box would bypass the box that holds the focus,
        // so the proxy gets them when there is one. Selection and text still belong to the field
        // itself.
        QWidget *target = p_field->focusProxy() ? p_field->focusProxy() : p_field;
        target->setFocus();
        p_field->selectAll();
        // Emptying the field first makes the typed text the whole text, whatever the field showed
        // before.
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, p_text);
        // Return ends the edit, and that is the moment at which the items read the text and act on
        // it.
        QTest::keyClick(target, Qt::Key_Return);
    }

    // The colour at the middle of the icon's bottom bar, where the drawing is black.
    static QColor barColor(const QIcon &p_icon, int p_side)
    {
        // The pixmap may be stored in another format, so it is converted to plain ARGB32 before a
        // pixel is compared with a QColor.
        const QImage image = p_icon.pixmap(p_side, p_side).toImage().convertToFormat(QImage::Format_ARGB32);
        // The position comes from the image's real size, as an icon may return a pixmap of another
        // size than the one asked for. Multiplying before dividing keeps the integer result
        // useful: at 48 pixels it reads (24, 40), at 24 pixels (12, 20).
        return image.pixelColor(image.width() / 2, image.height() * 85 / 100);
    }

private slots:
    void initTestCase()
    {
        // Runs once, ahead of every test, so the application object is set up before the first
        // manager or widget is made.
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        QVERIFY(dir.isValid());
    }
    // Qt Test calls this before each data row as well as before each plain test, so rows of the
    // same test do not share commands either.
    void init() { manager = std::make_unique<ZoCommandManager>(nullptr); }
    // The widgets of a test are its locals or children of its locals, so they are gone by the time
    // the manager is destroyed here.
    void cleanup() { manager.reset(); }

    // ---- colour menu and colour items ------------------------------------------------

    void colorCustomData_data()
    {
        // The possible types add up from 1 for None, 2 for Automatic and 4 for a given colour. So
        // 5 is 4 + 1 and shows None only, 6 is 4 + 2 and shows Automatic only, and 7 shows both.
        // The colour type uses the same numbers, one at a time.
        QTest::addColumn<int>("possibleTypes");
        QTest::addColumn<int>("colorType");
        QTest::addColumn<bool>("automaticShown");
        QTest::addColumn<bool>("noneShown");
        QTest::addColumn<bool>("automaticChecked");
        QTest::addColumn<bool>("noneChecked");
        QTest::newRow("0 shows neither") << 0 << 4 << false << false << false << false;
        QTest::newRow("4 shows neither") << 4 << 4 << false << false << false << false;
        QTest::newRow("5 shows None") << 5 << 1 << false << true << false << true;
        QTest::newRow("6 shows Automatic") << 6 << 2 << true << false << true << false;
        QTest::newRow("7 shows both, Automatic picked") << 7 << 2 << true << true << true << false;
        QTest::newRow("7 shows both, None picked") << 7 << 1 << true << true << false << true;
        QTest::newRow("7 shows both, a colour picked") << 7 << 4 << true << true << false << false;
        // Type 2 asks for Automatic, but 5 does not include 2. The entry is hidden, so it must not
        // end up checked either.
        QTest::newRow("Automatic hidden is not checked") << 5 << 2 << false << true << false << false;
    }

    // Publishes two states in a row and compares the menu after the second. The row's state thus
    // has to replace an earlier one, and not merely be set up correctly on a fresh menu.
    void colorCustomData()
    {
        QFETCH(int, possibleTypes);
        QFETCH(int, colorType);
        ProbeCommand *command = probe(StrokeColor);
        ZoColorPickMenuCustomRibbonToolButton *button = colorButton(nullptr, StrokeColor);
        std::unique_ptr<QWidget> owner(button);
        ZoColorPickMenu *menu = button->colorMenu();
        // Until a command says otherwise, neither entry is offered.
        QVERIFY(!menu->automaticEntry()->isVisible() && !menu->noneEntry()->isVisible());
        // A visible "None" picked before, to see that a later type unchecks it.
        command->setCustomData({{"color_possible_types", 7}, {"color_type", 1}});
        // Confirms the starting point. Without it, the later checks for an unchecked None could
        // pass merely because it had never been checked.
        QVERIFY(menu->noneEntry()->isChecked());
        command->setCustomData({{"color_possible_types", possibleTypes}, {"color_type", colorType}});
        QFETCH(bool, automaticShown);
        QFETCH(bool, noneShown);
        QFETCH(bool, automaticChecked);
        QFETCH(bool, noneChecked);
        // No event loop runs between publishing and these checks, so the menu has to follow the
        // command's data directly.
        QCOMPARE(menu->automaticEntry()->isVisible(), automaticShown);
        QCOMPARE(menu->automaticEntry()->isEnabled(), automaticShown);
        QCOMPARE(menu->noneEntry()->isVisible(), noneShown);
        QCOMPARE(menu->automaticEntry()->isChecked(), automaticChecked);
        QCOMPARE(menu->isNoneChecked(), noneChecked);
    }

    // Each key counts only with its own type: an int colour type, a QColor colour.
    void colorKeysOfOtherTypesIgnored()
    {
        ProbeCommand *command = probe(StrokeColor);
        ZoColorPickMenuCustomRibbonToolButton *button = colorButton(nullptr, StrokeColor);
        std::unique_ptr<QWidget> owner(button);
        ZoColorPickMenu *menu = button->colorMenu();
        // White is the menu's colour until a command publishes one.
        QCOMPARE(menu->color(), QColor(Qt::white));
        // The value 3 is 2 + 1, so both entries are offered, and type 2 checks Automatic. The icon
        // still takes the published red, as only a picked None changes the drawing.
        command->setCustomData({{"color", QColor(Qt::red)}, {"color_possible_types", 3}, {"color_type", 2}});
        QCOMPARE(menu->color(), QColor(Qt::red));
        QCOMPARE(barColor(button->icon(), 48), QColor(Qt::red));
        // Each of these values could be converted to the expected type, and the conversion would
        // show: "blue" would change the colour, "0" would hide both entries and 1.0 would check
        // None. The checks below therefore prove that the state is left alone.
        command->setCustomData(
            {{"color", QStringLiteral("blue")}, {"color_possible_types", QStringLiteral("0")}, {"color_type", 1.0}});
        QCOMPARE(menu->color(), QColor(Qt::red));
        QVERIFY(menu->automaticEntry()->isVisible() && menu->automaticEntry()->isChecked());
        QVERIFY(!menu->isNoneChecked());
        QCOMPARE(barColor(button->icon(), 48), QColor(Qt::red));
    }

    void colorPickRunsCommand_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("colorType");
        QTest::addColumn<QColor>("color");
        // Standard colours are numbered down the columns, six to a column. The button in row 1,
        // column 2 thus stands for 2 * 6 + 1 = 13.
        QTest::newRow("grid colour") << int(ZoColorPickMenuPickColor) << 4 << QColorDialog::standardColor(13);
        // Picking an entry instead of a colour sends the colour last published along with the new
        // type, so red is expected here and in the next row.
        QTest::newRow("Automatic keeps the colour") << int(ZoColorPickMenuPickAutomatic) << 2 << QColor(Qt::red);
        QTest::newRow("None keeps the colour") << int(ZoColorPickMenuPickNone) << 1 << QColor(Qt::red);
    }

    // Makes one pick in the menu and checks the complete data that the command was run with.
    void colorPickRunsCommand()
    {
        QFETCH(int, pick);
        QFETCH(int, colorType);
        QFETCH(QColor, color);
        ProbeCommand *command = probe(StrokeColor);
        ZoColorPickMenuCustomRibbonToolButton *button = colorButton(nullptr, StrokeColor);
        std::unique_ptr<QWidget> owner(button);
        ZoColorPickMenu *menu = button->colorMenu();
        // Publishes 7 so that both entries can be triggered, with red as a given colour. Whatever
        // the pick changes then differs from this state.
        command->setCustomData({{"color", QColor(Qt::red)}, {"color_possible_types", 7}, {"color_type", 4}});
        switch (pick) {
        case ZoColorPickMenuPickColor:
            menu->standardColorButton(1, 2)->click();
            break;
        case ZoColorPickMenuPickAutomatic:
            menu->automaticEntry()->trigger();
            break;
        default:
            menu->noneEntry()->trigger();
            break;
        }
        QCOMPARE(command->runs.size(), 1);
        // The whole hash is compared, so an extra key, such as the possible types sent back to the
        // command, would fail the test.
        const QVariantHash expected{{"color", color}, {"color_type", colorType}};
        QCOMPARE(command->runs.first(), expected);
        // Types are checked separately because QVariant can call two numbers of different types
        // equal. The receiving side ignores values of the wrong type, so an equal value alone
        // would not be enough.
        QCOMPARE(command->runs.first().value("color").userType(), int(QMetaType::QColor));
        QCOMPARE(command->runs.first().value("color_type").userType(), int(QMetaType::Int));
    }

    // A command that never published anything still gets a grid colour as a given colour.
    void colorPickWithoutPublishedData()
    {
        ProbeCommand *command = probe(StrokeColor);
        ZoColorPickMenuCustomRibbonToolButton *button = colorButton(nullptr, StrokeColor);
        std::unique_ptr<QWidget> owner(button);
        // The colour of a custom cell depends on the dialog's settings and is not compared. Only
        // the type and the number of keys are.
        button->colorMenu()->customColorButton(0, 0)->click();
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.first().value("color_type"), QVariant(4));
        QCOMPARE(command->runs.first().size(), 2);
    }

    void colorGridsFollowTheDialog()
    {
        ZoColorPickMenu menu(nullptr);
        // Standard cells count six rows to a column, giving 2 * 6 + 1 = 13. Custom cells count two
        // rows to a column, so row 1, column 7 is 7 * 2 + 1 = 15.
        QCOMPARE(menu.standardColorButton(1, 2)->property("color").value<QColor>(), QColorDialog::standardColor(13));
        QCOMPARE(menu.customColorButton(1, 7)->property("color").value<QColor>(), QColorDialog::customColor(15));
        // Row 6 lies past the last standard row, which is 5, and column 8 past the last custom
        // column, which is 7. Positions outside a grid give null.
        QVERIFY(!menu.standardColorButton(6, 0) && !menu.customColorButton(0, 8));
    }

    void moreColorsAskTheDialog()
    {
        ZoColorPickMenu menu(nullptr);
        menu.setNoneVisible(true);
        // None is checked beforehand so that the two outcomes can be told apart: a cancelled
        // dialog leaves it checked, an accepted colour unchecks it.
        menu.setNoneChecked(true);
        QSignalSpy picks(&menu, &ZoColorPickMenu::sColorPicked);
        // The answer is armed before the trigger, which returns only after the dialog has closed.
        // The spy can therefore be read on the very next line.
        answerColorDialog(QColor());
        menu.moreColorsEntry()->trigger();
        QCOMPARE(picks.size(), 0);
        QVERIFY(menu.isNoneChecked());
        answerColorDialog(QColor(12, 34, 56));
        menu.moreColorsEntry()->trigger();
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks.first().at(0).value<ZoColorPickMenuPickType>(), ZoColorPickMenuPickColor);
        QCOMPARE(picks.first().at(1).value<QColor>(), QColor(12, 34, 56));
        QCOMPARE(menu.color(), QColor(12, 34, 56));
        QVERIFY(!menu.isNoneChecked());
        // The same colour again is still a pick.
        answerColorDialog(QColor(12, 34, 56));
        menu.moreColorsEntry()->trigger();
        QCOMPARE(picks.size(), 2);
    }

    void noneIconWhileNonePicked()
    {
        ProbeCommand *command = probe(StrokeColor);
        ZoColorPickMenuCustomRibbonToolButton *withNone = colorButton(nullptr, StrokeColor);
        ZoColorPickMenuCustomRibbonToolButton *withoutNone = colorButton(nullptr, StrokeColor, QString());
        std::unique_ptr<QWidget> owner1(withNone), owner2(withoutNone);
        // One publication reaches both buttons, since they are tied to the same command. The value
        // 5 offers None and type 1 picks it.
        command->setCustomData({{"color", QColor(Qt::blue)}, {"color_possible_types", 5}, {"color_type", 1}});
        // Equal cache keys mean that the button shows the very icon held by its tint, not just one
        // that looks alike.
        QCOMPARE(withNone->icon().cacheKey(), withNone->tint().noneIcon().cacheKey());
        // Without a "None" drawing the tinted icon stays, in the last colour.
        QCOMPARE(barColor(withoutNone->icon(), 48), QColor(Qt::blue));
        // Publishing a given colour again has to bring the tinted icon back, so the None drawing
        // is not a one-way change.
        command->setCustomData({{"color", QColor(Qt::blue)}, {"color_possible_types", 5}, {"color_type", 4}});
        QCOMPARE(barColor(withNone->icon(), 48), QColor(Qt::blue));
    }

    void inertColorItems()
    {
        ProbeCommand *command = probe(StrokeColor);
        // A real stroke colour command is registered beside the inert button, so that any run
        // caused by the button would show up in its list.
        ZoColorPickMenuCustomRibbonToolButton *button = colorButton(nullptr, NoCommand);
        std::unique_ptr<QWidget> owner(button);
        QVERIFY(!button->colorMenu());
        QVERIFY(!button->defaultAction() && !button->findChild<ZoCommandAction *>());
        // With no menu to click, the slot is called directly. It has to do nothing when the button
        // has no command.
        button->onColorPicked(ZoColorPickMenuPickColor, Qt::red);
        QVERIFY(command->runs.isEmpty());

        // Declared before the action, so the action is destroyed first. In the other order the
        // parent would try to delete a child that lives on the stack.
        QWidget parent;
        ZoColorPickMenuCommandAction inert(&parent, NoCommand, manager.get(), strokeIcon, strokeNoneIcon, "Color",
                                           QString(), ZoColorIconTint::RecolourMatching, Qt::black, 5,
                                           ZoColorIconTint::SourceAlpha);
        QVERIFY(!inert.colorMenu() && !inert.menu());
    }

    // The quick-access action: its own icon tinted, its own trigger running the command.
    void colorCommandAction()
    {
        ProbeCommand *command = probe(StrokeColor);
        QWidget tileMenu;
        // The action is a child of the tile menu and goes with it at the end of the test.
        auto *action = new ZoColorPickMenuCommandAction(
            &tileMenu, StrokeColor, manager.get(), QStringLiteral(":img/quick/menu_action_color.svg"),
            QStringLiteral(":img/quick/menu_action_color_none.svg"), "Color", QString(),
            ZoColorIconTint::RecolourMatching, Qt::black, 5, ZoColorIconTint::SourceAlpha);
        // Once added, the action receives what the command publishes. The next check makes sure
        // that adding it leaves its parent unchanged.
        manager->addCommandAction(action);
        QCOMPARE(action->parent(), &tileMenu);
        QCOMPARE(action->menu(), action->colorMenu());
        command->setCustomData({{"color", QColor(Qt::magenta)}, {"color_possible_types", 5}, {"color_type", 4}});
        const QImage tinted = action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(tinted.pixelColor(12, 12), QColor(Qt::magenta));
        // The test publishes nothing after this. The picked type reaches the command as the
        // action's data and comes back to the action from there, which is what switches its icon
        // to the None drawing.
        action->colorMenu()->noneEntry()->trigger();
        QCOMPARE(command->runs.size(), 1);
        const QVariantHash expected{{"color", QColor(Qt::magenta)}, {"color_type", 1}};
        QCOMPARE(command->runs.first(), expected);
        QCOMPARE(action->icon().cacheKey(), action->tint().noneIcon().cacheKey());
    }

    void colorWithoutCommand()
    {
        // This variant has no manager and no published state. Its first colour comes from the
        // constructor, and its picks leave through a signal that carries the type first and the
        // colour second.
        ZoColorPickMenuWOCCustomRibbonToolButton button(nullptr, 4, strokeIcon, strokeNoneIcon, "Stroke color",
                                                        ZoColorIconTint::RecolourMatching, Qt::black, 5,
                                                        ZoColorIconTint::SourceAlpha, Qt::yellow, 3);
        QCOMPARE(barColor(button.icon(), 48), QColor(Qt::yellow));
        QSignalSpy picks(&button, &ZoColorPickMenuWOCCustomRibbonToolButton::sPickedColorChanged);
        button.colorMenu()->standardColorButton(0, 0)->click();
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks.first().at(0).toInt(), int(ZoPDFColorTypeGiven));
        const QColor picked = QColorDialog::standardColor(0);
        QCOMPARE(picks.first().at(1).value<QColor>(), picked);
        // With no command to publish the pick back, the button has to tint its own icon.
        QCOMPARE(barColor(button.icon(), 48), picked);
        button.colorMenu()->noneEntry()->trigger();
        QCOMPARE(picks.last().at(0).toInt(), int(ZoPDFColorTypeNone));
        QCOMPARE(button.icon().cacheKey(), button.tint().noneIcon().cacheKey());
    }

    // ---- tinting -------------------------------------------------------------------

    void colorWithAlphaMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("source");
        QTest::addColumn<int>("alpha");
        // The two colours differ in alpha, 128 against 64, so each mode gives a result that shows
        // which alpha it used.
        const QColor halfRed(255, 0, 0, 128);
        const QColor quarterBlack(0, 0, 0, 64);
        QTest::newRow("0 opaque") << 0 << halfRed << quarterBlack << 255;
        QTest::newRow("1 the colour's own") << 1 << halfRed << quarterBlack << 128;
        QTest::newRow("2 the source's") << 2 << halfRed << quarterBlack << 64;
        // The product is scaled back to the range of one channel: 128 * 64 / 255 is 32.1, which
        // gives 32.
        QTest::newRow("3 the product, truncated") << 3 << halfRed << quarterBlack << 32;
        QTest::newRow("3 of opaque colours") << 3 << QColor(Qt::red) << QColor(Qt::white) << 255;
        // A mode outside 0 to 3 leaves the colour's own alpha in place, here 128.
        QTest::newRow("other modes keep the colour") << 7 << halfRed << quarterBlack << 128;
    }

    void colorWithAlphaMode()
    {
        QFETCH(int, mode);
        QFETCH(QColor, color);
        QFETCH(QColor, source);
        const QColor result = ZoColorIconTint::colorWithAlphaMode(mode, color, source);
        // rgb() leaves alpha out, so this checks that no mode mixes the source's colour into the
        // result. Only the alpha may differ.
        QCOMPARE(result.rgb(), color.rgb());
        QFETCH(int, alpha);
        QCOMPARE(result.alpha(), alpha);
    }

    // Near-black pixels take the colour with their own alpha; transparent ones and others
    // stay as they are.
    void tintRecoloursBlack()
    {
        // The tint loads its drawing from a path, so the probe image is written to disk first. PNG
        // is lossless and gives back the same pixel values.
        const QString path = dir.filePath(QStringLiteral("probe.png"));
        QVERIFY(tintProbeImage().save(path));
        // The tolerance is passed as -5 and read back as 5: only its size counts, not its sign.
        ZoColorIconTint tint(path, QString(), ZoColorIconTint::RecolourMatching, Qt::black, -5,
                             ZoColorIconTint::SourceAlpha);
        QCOMPARE(tint.tolerance(), 5);
        const QColor blue(0, 0, 255);
        tint.updateColorIcon(blue);
        // A drawing with sizes of its own is tinted at those sizes only.
        QCOMPARE(tint.colorIcon().availableSizes(), QList<QSize>{QSize(8, 1)});
        const QImage image = tint.colorIcon().pixmap(QSize(8, 1)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 255, 255));
        // A pixmap may store its colours multiplied by alpha, which rounds the channels of a
        // half-transparent pixel. Alpha is therefore compared exactly and the colour only within a
        // small margin.
        QCOMPARE(qAlpha(image.pixel(1, 0)), 128);
        QVERIFY(qBlue(image.pixel(1, 0)) > 250 && qRed(image.pixel(1, 0)) < 5);
        QCOMPARE(image.pixel(2, 0), qRgba(0, 0, 255, 255));
        // Red is 6 away from black, one more than the tolerance allows, so a single channel is
        // enough to keep the pixel as it was.
        QCOMPARE(image.pixel(3, 0), qRgba(6, 0, 0, 255));
        // Only alpha is compared, since a fully transparent pixel may lose its colour channels on
        // the way through the pixmap.
        QCOMPARE(qAlpha(image.pixel(4, 0)), 0);
        QCOMPARE(image.pixel(5, 0), qRgba(255, 255, 255, 255));
        QCOMPARE(image.pixel(6, 0), qRgba(35, 38, 41, 255));
    }

    void tintWithoutSizes()
    {
        ZoColorIconTint tint(strokeIcon, QString(), ZoColorIconTint::RecolourMatching, Qt::black, 5,
                             ZoColorIconTint::SourceAlpha);
        // The premise of the test: this drawing reports no sizes of its own, so the tint has to
        // choose the sizes it draws.
        QVERIFY(tint.baseIcon().availableSizes().isEmpty());
        tint.updateColorIcon(Qt::red);
        const QList<QSize> sizes = tint.colorIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(24, 24)) && sizes.contains(QSize(48, 48)));
        QCOMPARE(barColor(tint.colorIcon(), 24), QColor(Qt::red));
        QCOMPARE(barColor(tint.colorIcon(), 48), QColor(Qt::red));
        // A dense screen's sizes are drawn too.
        tint.updateColorIcon(Qt::red, 2.0);
        // With a ratio of 2.0 the 48 pixel size needs 96 real pixels, so that size has to be
        // present too.
        QVERIFY(tint.colorIcon().availableSizes().contains(QSize(96, 96)));
    }

    void tintIconModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("tinted");
        QTest::addColumn<QPoint>("untouched");
        // The stroke drawing: a pencil above a black bar in its lowest rows.
        QTest::newRow("whole square") << int(ZoColorIconTint::WholeSquare) << QPoint(2, 2) << QPoint(-1, -1);
        QTest::newRow("bar under the icon") << int(ZoColorIconTint::BarUnderIcon) << QPoint(2, 45) << QPoint(2, 2);
        QTest::newRow("no tint") << int(ZoColorIconTint::NoTint) << QPoint(-1, -1) << QPoint(24, 42);
    }

    void tintIconModes()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, tinted);
        QFETCH(QPoint, untouched);
        // Reference colour and tolerance are the same for all rows, so the differences between
        // them come from the mode alone.
        ZoColorIconTint tint(strokeIcon, QString(), mode, Qt::black, 5, ZoColorIconTint::OpaqueAlpha);
        tint.updateColorIcon(QColor(0, 200, 0));
        const QImage image = tint.colorIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
        // Rows without a point of this kind hold (-1, -1), which would lie outside the image, so
        // the comparison is skipped for them.
        if (tinted.x() >= 0)
            QCOMPARE(image.pixelColor(tinted), QColor(0, 200, 0));
        if (untouched.x() >= 0)
            QVERIFY(image.pixelColor(untouched) != QColor(0, 200, 0));
    }

    // ---- colour push button ------------------------------------------------------------

    void colorPushButton()
    {
        ZoColorPickButton button;
        QVERIFY(!button.color().isValid());
        QSignalSpy changes(&button, &ZoColorPickButton::sPickedColorChanged);
        // The second call sets the same colour again and must not signal. The signal carries the
        // old colour first, and that is still invalid here because nothing had been set before.
        button.setColor(Qt::red);
        button.setColor(Qt::red);
        QCOMPARE(changes.size(), 1);
        QVERIFY(!changes.first().at(0).value<QColor>().isValid());
        // Neither a cancelled dialog nor one accepted with the current colour changes anything, so
        // the count stays at 1. The colour menu differs here: there, choosing the same colour
        // again counts as a pick.
        answerColorDialog(QColor());
        button.click();
        answerColorDialog(QColor(Qt::red));
        button.click();
        QCOMPARE(changes.size(), 1);
        answerColorDialog(QColor(0, 128, 255));
        button.click();
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.last().at(0).value<QColor>(), QColor(Qt::red));
        QCOMPARE(changes.last().at(1).value<QColor>(), QColor(0, 128, 255));

        // The colour fills the middle; greyed, it shows at half strength.
        button.resize(80, 30);
        // grab() paints the button without a window on screen. At 80 x 30 the point (40, 15) is
        // its centre.
        const QImage shown = button.grab().toImage();
        QCOMPARE(shown.pixelColor(40, 15), QColor(0, 128, 255));
        button.setEnabled(false);
        const QImage greyed = button.grab().toImage();
        // Only a difference is required, as the exact greyed shade also depends on what lies
        // behind the colour.
        QVERIFY(greyed.pixelColor(40, 15) != QColor(0, 128, 255));
    }

    // ---- opacity ---------------------------------------------------------------------

    void opacitySteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("sent");
        QTest::addColumn<QString>("shown");
        // At either end of the range a step cannot change the value, yet it still counts as a pick
        // and sends the limit once more.
        QTest::newRow("plus at 100% still runs") << 1.0 << "plus" << 1.0 << "100%";
        QTest::newRow("minus at 0% still runs") << 0.0 << "minus" << 0.0 << "0%";
        // One step is five percentage points, so 0.5 becomes 0.45.
        QTest::newRow("minus") << 0.5 << "minus" << 0.45 << "45%";
        // The decimal sign is a comma. Fractions are shown with two decimals, whole percentages
        // with none, so 12,5% becomes 0.125 and reads 12,50%.
        QTest::newRow("typed 12,5%") << 1.0 << "type:12,5%" << 0.125 << "12,50%";
        QTest::newRow("typed 150 is limited") << 0.5 << "type:150" << 1.0 << "100%";
        QTest::newRow("typed 0") << 0.5 << "type:0" << 0.0 << "0%";
        // A missing whole part counts as zero: ,5 is half a percent, which is sent as 0.005.
        QTest::newRow("typed ,5") << 0.5 << "type:,5" << 0.005 << "0,50%";
        // The slider works in thousandths, so position 250 is 0.25.
        QTest::newRow("slider") << 0.5 << "slider:250" << 0.25 << "25%";
    }

    // Performs the operation named in the row on a button that starts at the given opacity. It
    // then checks that the command ran once, with the right value and type, and that the field
    // shows the result.
    void opacitySteps()
    {
        QFETCH(double, start);
        QFETCH(QString, operation);
        QFETCH(double, sent);
        ProbeCommand *command = probe(Opacity);
        QWidget window;
        auto *button = new ZoOpacityPickMenuCustomRibbonToolButton(
            &window, 2, Opacity, manager.get(), ":img/menu/comment_opacity.svg", "Opacity", "help", start);
        // The button was built after probe() had refreshed the actions, so a second refresh is
        // needed for its own action to find the command.
        manager->refreshCommandActions(false);
        ZoOpacityPickMenu *menu = button->opacityMenu();
        QCOMPARE(button->defaultAction()->menu(), menu);
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        // The popup's chooser on a window of its own, to type into.
        ZoOpacityPickWidget *chooser = menu->pickWidget();
        // Giving a widget a new parent hides it, hence the explicit show().
        chooser->setParent(&window);
        chooser->show();
        window.show();
        // A field can take the keyboard focus only in an active window, and both the typing and
        // the later change of focus depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The operation carries its argument after a colon. The text from index 5 on follows
        // "type:", the text from index 7 on follows "slider:".
        if (operation == "plus")
            menu->plusButton()->click();
        else if (operation == "minus")
            menu->minusButton()->click();
        else if (operation.startsWith("type:"))
            type(menu->lineEdit(), operation.mid(5));
        else
            menu->onOpacitySliderMoved(operation.mid(7).toInt());
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.first().value("opacity").userType(), int(QMetaType::Double));
        // qFuzzyCompare() compares relative to the smaller value and so does not work around zero.
        // Adding 1.0 to both sides makes the rows that send 0 or 0.005 comparable.
        QVERIFY(qFuzzyCompare(command->runs.first().value("opacity").toDouble() + 1.0, sent + 1.0));
        QFETCH(QString, shown);
        QCOMPARE(menu->lineEdit()->text(), shown);
        // Leaving the field repeats its end of edit; that is no second pick.
        auto *elsewhere = new QLineEdit(&window);
        elsewhere->show();
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(command->runs.size(), 1);
    }

    void twentyMinusStepsReachZero()
    {
        ZoOpacityPickWidget chooser(nullptr, 1.0);
        QSignalSpy picks(&chooser, &ZoOpacityPickWidget::sOpacityPicked);
        // Twenty steps of 0.05 lead from 1.0 to 0. Plain repeated subtraction in floating point
        // can leave a tiny remainder, which the checks below do not accept.
        for (int step = 0; step < 20; ++step)
            chooser.minusButton()->click();
        QCOMPARE(picks.size(), 20);
        // The nineteenth step must still be above zero, so the end is not reached one step early.
        QVERIFY(picks.at(18).first().toDouble() > 0.0);
        // With zero on one side, the fuzzy comparison in QCOMPARE accepts nothing but zero itself,
        // so this step has to arrive exactly.
        QCOMPARE(picks.last().first().toDouble(), 0.0);
        QCOMPARE(chooser.lineEdit()->text(), QStringLiteral("0%"));
        QCOMPARE(chooser.slider()->sliderPosition(), 0);
        // Index 9 is the tenth pick: ten steps of 0.05 down from 1.0 leave one half.
        QCOMPARE(picks.at(9).first().toDouble() * 100.0, 50.0);
    }

    void opacityFieldInput()
    {
        ZoOpacityPickWidget chooser(nullptr, 0.5);
        QSignalSpy picks(&chooser, &ZoOpacityPickWidget::sOpacityPicked);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QLineEdit *field = chooser.lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // The field drops what does not fit as it is typed: the letter, the second comma and the
        // digits after the percent sign. What remains is 12,34%.
        QTest::keyClicks(field, "1a2,3,4%567890");
        QCOMPARE(field->text(), QStringLiteral("12,34%"));
        QCOMPARE(field->maxLength(), 8);
        // Nothing that reads as a number: no pick, the text stays.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // A comma and a percent sign may each be typed, but together they hold no digit, so Return
        // has no value to send.
        QTest::keyClicks(field, ",%");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(picks.size(), 0);
        QCOMPARE(field->text(), QStringLiteral(",%"));
        QCOMPARE(chooser.opacity(), 0.5);
    }

    void opacitySliderJumpsToClick()
    {
        ZoOpacityPickWidget chooser(nullptr, 1.0);
        QSignalSpy picks(&chooser, &ZoOpacityPickWidget::sOpacityPicked);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        ZoSlider *slider = chooser.slider();
        // A click at a quarter of the width should move the handle there at once, not by one page.
        // The margin of 0.05 leaves room for the handle and the edges of the groove.
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 4, slider->height() / 2));
        QVERIFY(!picks.isEmpty());
        QVERIFY(qAbs(picks.last().first().toDouble() - 0.25) < 0.05);
        // The handle and the stored opacity have to agree after the jump, in thousandths.
        QCOMPARE(chooser.slider()->sliderPosition(), qRound(chooser.opacity() * 1000));
    }

    void publishedOpacityShown()
    {
        ProbeCommand *command = probe(Opacity);
        ZoOpacityPickMenuCustomRibbonToolButton button(nullptr, 2, Opacity, manager.get(),
                                                       ":img/menu/comment_opacity.svg", "Opacity", "help", 1.0);
        // Watches for picks while the command publishes. If showing a value counted as a pick, it
        // would run the command again.
        QSignalSpy picks(button.opacityMenu(), &ZoOpacityPickMenu::sOpacityPicked);
        command->setCustomData({{"opacity", 0.3}});
        QCOMPARE(button.opacityMenu()->lineEdit()->text(), QStringLiteral("30%"));
        // 0.3 in thousandths puts the handle at 300.
        QCOMPARE(button.opacityMenu()->slider()->sliderPosition(), 300);
        // Limited, never refused; other types change nothing.
        command->setCustomData({{"opacity", 4.0}});
        QCOMPARE(button.opacityMenu()->opacity(), 1.0);
        // The opacity stands at 1.0 from the limited value before. A converted "0.2" would move
        // it, so the unchanged value shows that the string was ignored.
        command->setCustomData({{"opacity", 1}});
        command->setCustomData({{"opacity", QStringLiteral("0.2")}});
        QCOMPARE(button.opacityMenu()->opacity(), 1.0);
        QCOMPARE(picks.size(), 0);
        QVERIFY(command->runs.isEmpty());
    }

    void opacityCommandActionAndVariants()
    {
        ProbeCommand *command = probe(Opacity);
        QWidget tileMenu;
        auto *action = new ZoOpacityPickMenuCommandAction(&tileMenu, Opacity, manager.get(),
                                                          ":img/menu/comment_opacity.svg", "Opacity", QString(), 1.0);
        manager->addCommandAction(action);
        QCOMPARE(action->parent(), &tileMenu);
        QCOMPARE(action->menu(), action->opacityMenu());
        // The extra key must not disturb the display. Only the opacity is read from the data.
        command->setCustomData({{"opacity", 0.4}, {"other", 1}});
        QCOMPARE(action->opacityMenu()->lineEdit()->text(), QStringLiteral("40%"));
        action->opacityMenu()->plusButton()->click();
        QCOMPARE(command->runs.size(), 1);
        QVERIFY(qFuzzyCompare(command->runs.first().value("opacity").toDouble(), 0.45));

        // Built with -1: no popup, nothing runs.
        ZoOpacityPickMenuCommandAction inertAction(&tileMenu, NoCommand, manager.get(), QString(), "Opacity", QString(),
                                                   1.0);
        QVERIFY(!inertAction.opacityMenu() && !inertAction.menu());
        ZoOpacityPickMenuCustomRibbonToolButton inertButton(nullptr, 2, NoCommand, manager.get(), QString(), "Opacity",
                                                            QString(), 1.0);
        QVERIFY(!inertButton.opacityMenu() && !inertButton.defaultAction());

        // This variant reports by signal alone. The probe command is still registered, and its
        // count staying at 1 after the click shows that nothing reached it.
        ZoOpacityPickMenuWOCCustomRibbonToolButton woc(nullptr, 2, ":img/menu/comment_opacity.svg", "Opacity", 0.5);
        QSignalSpy changes(&woc, &ZoOpacityPickMenuWOCCustomRibbonToolButton::sPickedOpacityChanged);
        woc.opacityMenu()->minusButton()->click();
        QCOMPARE(changes.size(), 1);
        QVERIFY(qFuzzyCompare(changes.first().first().toDouble(), 0.45));
        QCOMPARE(command->runs.size(), 1);
    }

    // ---- stroke width -----------------------------------------------------------------

    void strokeWidthPresets()
    {
        // No command is registered here, since the list of presets does not depend on one.
        ZoCommentStrokeWidthCustomRibbonItem item(nullptr, manager.get());
        QComboBox *box = item.widthBox();
        QCOMPARE(box->count(), 20);
        // Whole widths are written without decimals and others with four, using a comma. The same
        // rule applies to published and typed widths.
        QCOMPARE(box->itemText(0), QStringLiteral("0,1000 pt"));
        QCOMPARE(box->itemText(4), QStringLiteral("1 pt"));
        QCOMPARE(box->itemText(16), QStringLiteral("12,5000 pt"));
        QCOMPARE(box->itemText(19), QStringLiteral("20 pt"));
        QCOMPARE(box->itemData(16).toDouble(), 12.5);
        // Typed widths must not become new entries, or the preset positions that
        // chosenStrokeWidthEntry() relies on would shift.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        // With a completer, typing the start of a preset could be filled up to that preset's text,
        // so 1 might turn into a longer width.
        QVERIFY(!box->completer());
        QCOMPARE(box->lineEdit()->maxLength(), 12);
    }

    void typedStrokeWidths_data()
    {
        QTest::addColumn<bool>("commandAction");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<double>("width");
        // Each input is tried on both the ribbon item and the quick-access action, as the two must
        // read text alike.
        for (bool action : {false, true}) {
            const char *kind = action ? "action: " : "item: ";
            // Starts a row with its tagged name and first column filled in. It returns the row by
            // reference, so the remaining columns can be streamed onto it.
            auto row = [&](const char *p_name) -> QTestData & {
                return QTest::newRow(qPrintable(QString(kind) + p_name)) << action;
            };
            row("2") << "2" << true << 2.0;
            row("2,5") << "2,5" << true << 2.5;
            // Widths are sent in points, 72 to the inch. One centimetre is 72 / 2.54 = 28.3465 and
            // a pica is 12, so 2 pica give 24.
            row("1 cm") << "1 cm" << true << 28.3465;
            row("1in") << "1in" << true << 72.0;
            row("2 pica") << "2 pica" << true << 24.0;
            row("10 mm") << "10 mm" << true << 28.3465;
            // 100 points is the upper limit: larger numbers are reduced to it and still sent.
            row("500 is limited") << "500" << true << 100.0;
            row("0") << "0" << true << 0.0;
            row("an entry's own text") << "12,5000 pt" << true << 12.5;
            // Text without a number runs nothing, so the 0.0 in this row and the next only fills
            // the column and is not compared.
            row("abc restores") << "abc" << false << 0.0;
            row("a bare unit restores") << "pt" << false << 0.0;
        }
    }

    void typedStrokeWidths()
    {
        QFETCH(bool, commandAction);
        QFETCH(QString, typed);
        QFETCH(bool, runs);
        QFETCH(double, width);
        ProbeCommand *command = probe(StrokeWidth);
        QWidget window;
        QComboBox *box = nullptr;
        // The action keeps its box in a popup container, which is moved onto the window and shown
        // again because the new parent hides it. The item is an ordinary child of the window.
        if (commandAction) {
            auto *action = new ZoCommentStrokeWidthCommandAction(&window, manager.get());
            manager->addCommandAction(action);
            box = action->widthBox();
            // The popup's container on the window, to type into.
            box->parentWidget()->setParent(&window);
            box->parentWidget()->show();
        } else {
            box = (new ZoCommentStrokeWidthCustomRibbonItem(&window, manager.get()))->widthBox();
        }
        manager->refreshCommandActions(false);
        // Gives the field a known text before typing. The rows that run nothing expect exactly
        // this text to come back.
        command->setCustomData({{"stroke_width", 3.0}});
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("3 pt"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(box->lineEdit(), typed);
        if (!runs) {
            QVERIFY(command->runs.isEmpty());
            QCOMPARE(box->lineEdit()->text(), QStringLiteral("3 pt"));
            return;
        }
        QCOMPARE(command->runs.size(), 1);
        const QVariant sent = command->runs.first().value("stroke_width");
        QCOMPARE(sent.userType(), int(QMetaType::Double));
        // The expected widths are rounded to four decimals, so a small difference is allowed. On
        // failure the message shows the value that was sent.
        QVERIFY2(qAbs(sent.toDouble() - width) < 0.01, qPrintable(QString::number(sent.toDouble())));
        // Leaving the field after Return is no second entry, nor is the entry the box picks
        // for the text that came back.
        auto *elsewhere = new QLineEdit(&window);
        elsewhere->show();
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(command->runs.size(), 1);
    }

    void publishedStrokeWidthShown_data()
    {
        // The column holds a QVariant because the type of the published value is what some rows
        // are about: 3.0 is a width, the int 7 is not.
        QTest::addColumn<QVariant>("published");
        QTest::addColumn<QString>("shown");
        QTest::newRow("3") << QVariant(3.0) << "3 pt";
        QTest::newRow("0.3") << QVariant(0.3) << "0,3000 pt";
        QTest::newRow("12.5") << QVariant(12.5) << "12,5000 pt";
        QTest::newRow("an int is not a width") << QVariant(7) << "1 pt";
        QTest::newRow("nor a string") << QVariant(QStringLiteral("7")) << "1 pt";
    }

    void publishedStrokeWidthShown()
    {
        QFETCH(QVariant, published);
        ProbeCommand *command = probe(StrokeWidth);
        ZoCommentStrokeWidthCustomRibbonItem item(nullptr, manager.get());
        // Sets a known width first. The rows whose value has the wrong type then have to keep
        // showing 1 pt.
        command->setCustomData({{"stroke_width", 1.0}});
        const int entry = item.widthBox()->currentIndex();
        command->setCustomData({{"stroke_width", published}});
        QFETCH(QString, shown);
        QCOMPARE(item.widthBox()->lineEdit()->text(), shown);
        // Only the text follows; the current entry stays and nothing runs.
        QCOMPARE(item.widthBox()->currentIndex(), entry);
        QVERIFY(command->runs.isEmpty());
    }

    void chosenStrokeWidthEntry()
    {
        ProbeCommand *command = probe(StrokeWidth);
        QWidget window;
        auto *item = new ZoCommentStrokeWidthCustomRibbonItem(&window, manager.get());
        manager->refreshCommandActions(false);
        command->setCustomData({{"stroke_width", 3.0}});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QComboBox *box = item->widthBox();
        // Index 16 is the 12,5000 pt preset. Publishing 3.0 changed only the text, so this
        // selection is a real change of entry and runs the command.
        box->setCurrentIndex(16);
        QCOMPARE(command->runs.size(), 1);
        QCOMPARE(command->runs.first().value("stroke_width").toDouble(), 12.5);
        // The entry already current runs nothing; Return in the field does.
        box->setCurrentIndex(16);
        QCOMPARE(command->runs.size(), 1);
        box->setFocus();
        // Return confirms the text in the field even when it has not changed, so the same width is
        // sent a second time.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(command->runs.size(), 2);
        QCOMPARE(command->runs.last().value("stroke_width").toDouble(), 12.5);
    }

    void strokeWidthItemFollowsItsCommand()
    {
        // The item is built before any command exists, the reverse of the other tests, to see it
        // pick up its command later.
        ZoCommentStrokeWidthCustomRibbonItem item(nullptr, manager.get());
        // No command yet: greyed as a whole.
        QVERIFY(!item.isEnabled());
        ProbeCommand *command = probe(StrokeWidth);
        QVERIFY(item.isEnabled());
        // Enabling and disabling has to reach the item straight from the command, without another
        // refresh. The box is greyed along with the item that contains it.
        command->setEnabled(false);
        QVERIFY(!item.isEnabled());
        QVERIFY(!item.widthBox()->isEnabled());
        command->setEnabled(true);
        QVERIFY(item.isEnabled());
    }

    void strokeWidthWithoutCommand()
    {
        QWidget window;
        auto *item = new ZoStrokeWidthWOCCustomRibbonItem(&window, 2.5);
        QSignalSpy changes(item, &ZoStrokeWidthWOCCustomRibbonItem::sStrokeWidthChanged);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The inch is converted to 72 points, and the field is rewritten in points after the
        // signal's value is settled.
        type(item->widthBox()->lineEdit(), "1in");
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.last().first().toDouble(), 72.0);
        QCOMPARE(item->widthBox()->lineEdit()->text(), QStringLiteral("72 pt"));
        // Unreadable text stands for the width the item was made with.
        type(item->widthBox()->lineEdit(), "abc");
        // The fallback is the 2.5 from the constructor, not the 72 entered just before, and it is
        // signalled as a change. The items tied to a command act differently: they restore the
        // last text and run nothing.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.last().first().toDouble(), 2.5);
        QCOMPARE(item->widthBox()->lineEdit()->text(), QStringLiteral("2,5000 pt"));
        QCOMPARE(item->fallbackWidth(), 2.5);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output is included below it.
// Without that include its meta-object would not be defined and the program would not link.
ZO_TEST_MAIN(TstZoPickItems)

#include "tst_zopickitems.moc"
