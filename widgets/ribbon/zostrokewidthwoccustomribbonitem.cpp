// The stroke-width item that reports by signal.
#include "widgets/ribbon/zostrokewidthwoccustomribbonitem.h"

#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zostrokewidthcombobox.h"

#include <QHBoxLayout>
#include <QLineEdit>

// Turns typed text or a chosen entry of the box into a width signal. Both slots first ask the box
// whether its own signal stands for an entry of the user; enterWidth then reads the text, shows
// the resulting width and emits it. The width given at construction is never changed afterwards
// and serves as the fallback for unreadable text.
ZoStrokeWidthWOCCustomRibbonItem::ZoStrokeWidthWOCCustomRibbonItem(QWidget *p_parent, double p_strokeWidth)
    : QWidget(p_parent), ZoRibbonItem(ZoRibbonItem::Medium), strokeWidth(p_strokeWidth)
{
    setFixedHeight(uiScaled(28, this));
    const ZoCommandCatalogue::Presentation *look = ZoCommandCatalogue::find(ZoCommandIds::CommentStrokeWidth);
    widthComboBox =
        ZoStrokeWidthComboBox::addWithLabel(this, new QHBoxLayout(this), look->translatedText(), look->whatsThis());
    widthComboBox->showWidth(strokeWidth);
    // Connected after the first showWidth, so that filling the box at the start reports nothing.
    connect(widthComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &ZoStrokeWidthWOCCustomRibbonItem::onWidthLineEditEditingFinished);
    connect(widthComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZoStrokeWidthWOCCustomRibbonItem::onWidthComboBoxCurrentIndexChanged);
}

ZoStrokeWidthWOCCustomRibbonItem::~ZoStrokeWidthWOCCustomRibbonItem() = default;

QComboBox *ZoStrokeWidthWOCCustomRibbonItem::widthBox() const
{
    return widthComboBox;
}

void ZoStrokeWidthWOCCustomRibbonItem::onWidthLineEditEditingFinished()
{
    if (widthComboBox->takeEditingFinished())
        enterWidth();
}

void ZoStrokeWidthWOCCustomRibbonItem::onWidthComboBoxCurrentIndexChanged(int p_index)
{
    if (widthComboBox->takeChoice(p_index))
        enterWidth();
}

void ZoStrokeWidthWOCCustomRibbonItem::enterWidth()
{
    double width = 0.0;
    // The fallback is the width from construction, not the last one entered: in an item made with
    // 2, unreadable text typed after a 5 gives 2 again.
    if (!ZoStrokeWidthComboBox::readWidth(widthComboBox->lineEdit()->text(), &width))
        width = ZoStrokeWidthComboBox::limitedWidth(strokeWidth);
    // Shown before the signal goes out, so that a receiver finds the box already holding the
    // width.
    widthComboBox->showWidth(width);
    emit sStrokeWidthChanged(width);
}
