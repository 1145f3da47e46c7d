// The settings dialog's content.
#include "dialogs/zosettingswidget.h"
#include "widgets/misc/zouiscale.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZoSettingsWidget::ZoSettingsWidget(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("The settings are kept in the file settings.json of the program's data folder."),
                             this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okBtn = buttons->button(QDialogButtonBox::Ok);
    cancelBtn = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this]() { window()->close(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this]() { window()->close(); });
    setMinimumWidth(uiScaled(360, this));
}

ZoSettingsWidget::~ZoSettingsWidget() = default;
