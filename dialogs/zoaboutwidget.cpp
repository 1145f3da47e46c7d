// The about window's content.
#include "dialogs/zoaboutwidget.h"
#include "widgets/misc/zouiscale.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZoAboutWidget::ZoAboutWidget(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("0.1.0");
    auto *name = new QLabel(QStringLiteral("Paperlynx Viewer"), this);
    name->setObjectName(QStringLiteral("productLabel"));
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    name->setFont(font);
    layout->addWidget(name);
    auto *versionLabel = new QLabel(tr("Version %1").arg(version), this);
    versionLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(versionLabel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, [this]() { window()->close(); });
    layout->addWidget(buttons);
    setMinimumWidth(uiScaled(300, this));
}

ZoAboutWidget::~ZoAboutWidget() = default;
