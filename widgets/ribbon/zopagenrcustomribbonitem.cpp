// The page-number item of the ribbon and the quick-access panel.
#include "widgets/ribbon/zopagenrcustomribbonitem.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribboncommandactions.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QToolButton>

namespace {

// Fewest digits the page fields make room for.
constexpr int minimumDigits = 3;
// QLineEdit's fixed space between its edge and its text, on each side.
constexpr int lineEditTextMargin = 2;
// Air beside the digits at 96 dpi, shared by both sides.
constexpr int numberPadding = 6;

// The item's catalogue commands in the order it makes their actions.
const ZoCommandId catalogueCommands[] = {ZoCommandIds::JumpToFirstPage, ZoCommandIds::JumpToPreviousPage,
                                         ZoCommandIds::JumpToNextPage, ZoCommandIds::JumpToLastPage};

QString quickPinCategory()
{
    return ZoPageNrCustomRibbonItem::tr("View -> Goto");
}

} // namespace

void ZoPageNrCustomRibbonItem::premakeActions(QWidget *p_holder, ZoCommandManager *p_manager)
{
    for (ZoCommandId id : catalogueCommands)
        premakeCatalogueCommandAction(p_holder, p_manager, id, quickPinCategory());
}

ZoPageNrCustomRibbonItem::ZoPageNrCustomRibbonItem(QWidget *p_parent, ZoCommandManager *p_manager,
                                                   bool p_showFirstLast, QObject *p_premade)
    : QWidget(p_parent), ZoRibbonItem(2)
{
    setFixedHeight(uiScaled(28, this));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString category = quickPinCategory();
    auto button = [&](ZoCommandId p_id) {
        return createRibbonCommandButton(this, takeCatalogueCommandAction(p_premade, p_manager, p_id, category));
    };
    QToolButton *first = button(catalogueCommands[0]);
    QToolButton *previous = button(catalogueCommands[1]);
    QToolButton *next = button(catalogueCommands[2]);
    QToolButton *last = button(catalogueCommands[3]);
    first->setVisible(p_showFirstLast);
    last->setVisible(p_showFirstLast);

    pageNrLineEdit = new ZoLineEdit(this);
    pageNrLineEdit->setFrame(false);
    pageNrLineEdit->setValidator(new QIntValidator(0, 2147483647, pageNrLineEdit));
    pageNrLineEdit->setMaxLength(7);
    pageNrLineEdit->setAlignment(Qt::AlignCenter);
    pageNrLineEdit->setToolTip(tr("Page number"));
    ZoCommandAction *jump = p_manager->createCommandAction(ZoCommandIds::JumpToPage, QIcon(), QString(), false, 0);
    jump->setParent(pageNrLineEdit);
    connect(jump, &ZoCommandAction::sCustomDataApplied, this,
            &ZoPageNrCustomRibbonItem::onJumpToPageXCommandActionCustomDataApplied);
    connect(pageNrLineEdit, &QLineEdit::editingFinished, this,
            &ZoPageNrCustomRibbonItem::onPageNrLineEditEditingFinished);

    auto *slash = new QLabel(QStringLiteral("/"), this);
    pageCountLabel = new QLabel(this);
    pageCountLabel->setAlignment(Qt::AlignCenter);
    pageCountLabel->setToolTip(tr("Page count"));

    layout->addWidget(first);
    layout->addWidget(previous);
    layout->addWidget(pageNrLineEdit);
    layout->addWidget(slash);
    layout->addWidget(pageCountLabel);
    layout->addWidget(next);
    layout->addWidget(last);
    fitNumberWidths(0);
}

ZoPageNrCustomRibbonItem::~ZoPageNrCustomRibbonItem() = default;

void ZoPageNrCustomRibbonItem::onJumpToPageXCommandActionCustomDataApplied(QVariantHash p_data)
{
    const QVariant page = p_data.value(QStringLiteral("page_nr"));
    if (page.isValid() && page.userType() == QMetaType::Int)
        pageNrLineEdit->setText(QString::number(page.toInt() + 1));
    const QVariant count = p_data.value(QStringLiteral("page_count"));
    if (count.isValid() && count.userType() == QMetaType::Int) {
        pageCountLabel->setText(QString::number(count.toInt()));
        fitNumberWidths(count.toInt());
    }
}

void ZoPageNrCustomRibbonItem::fitNumberWidths(int p_pageCount)
{
    // Both hold every page number of the document, so both take the width of the page
    // count's digits; three at least, so that the item keeps its width for most documents.
    const int digits = qMax(minimumDigits, int(QString::number(qMax(p_pageCount, 0)).size()));
    const QFontMetrics metrics = pageNrLineEdit->fontMetrics();
    int digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = qMax(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
    const int textWidth = digits * digitWidth;
    // The field keeps a margin on either side of its text and room for the cursor; text
    // that does not fit inside them scrolls and loses its first digits.
    const QMargins fieldMargins = pageNrLineEdit->textMargins();
    pageNrLineEdit->setFixedWidth(textWidth + fieldMargins.left() + fieldMargins.right()
                                  + 2 * lineEditTextMargin + uiScaled(numberPadding, this));
    pageCountLabel->setFixedWidth(textWidth + uiScaled(numberPadding, this));
}

void ZoPageNrCustomRibbonItem::onPageNrLineEditEditingFinished()
{
    bool ok = false;
    const int number = pageNrLineEdit->text().toInt(&ok, 10);
    if (!ok)
        return;
    auto *action = pageNrLineEdit->findChild<ZoCommandAction *>();
    if (!action)
        return;
    action->setCustomDataValue(QStringLiteral("page_nr"), number - 1);
    action->trigger();
}
