// The magnifier's tool window: its controls and how they drive the magnify view's zoom.
#include "view/zopdfmagnifywindow.h"

#include "app/zotextutils.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zoslider.h"
#include "widgets/misc/zouiscale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Digits with at most one decimal comma, then an optional blank and percent sign. A point
// is refused while typing although the reading takes one: the list shows commas only.
const QString zoomPattern = QStringLiteral("^\\d*\\,?\\d*\\s?\\%?$");

// Long enough for "8000,00%".
constexpr int zoomTextMaxLength = 8;

} // namespace

ZoPDFMagnifyWindow::ZoPDFMagnifyWindow(QWidget *p_parent) : ZoCustomTitlebarWindow(p_parent)
{
    setWindowFlags(windowFlags() | Qt::Tool);
    setWindowTitle(tr("Magnifying tool"));
    setMaximizeButtonVisible(false);
    setMinimizeButtonVisible(false);
    setFullScreenButtonVisible(false);
    setIconMenuButtonVisible(false);

    QWidget *content = contentWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    magnifier = new ZoPDFDocumentMagnifyView(content, nullptr);
    column->addWidget(magnifier);

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(3, 3, 3, 3);
    controls->setSpacing(3);
    column->addLayout(controls);

    lockBox = new QCheckBox(tr("Lock"), content);
    lockBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(lockBox, &QCheckBox::stateChanged, this, &ZoPDFMagnifyWindow::onLockCheckBoxStateChanged);
    controls->addWidget(lockBox);

    minusButton = new QPushButton(content);
    minusButton->setIcon(QIcon(QStringLiteral(":img/misc/minus.svg")));
    minusButton->setIconSize(uiScaled(QSize(16, 16), this));
    connect(minusButton, &QPushButton::clicked, this, &ZoPDFMagnifyWindow::onZoomMinusButtonClicked);
    controls->addWidget(minusButton);

    slider = new ZoSlider(Qt::Horizontal, content);
    slider->setJumpToClickPosition(true);
    const QVector<double> &steps = ZoPDFDocumentSingleViewBase::zoomSteps();
    slider->setRange(qRound(steps.first() * 100), qRound(steps.last() * 100));
    slider->setSingleStep(1);
    slider->setPageStep(100);
    connect(slider, &ZoSlider::sliderMoved, this, &ZoPDFMagnifyWindow::onZoomSliderMoved);
    controls->addWidget(slider);

    plusButton = new QPushButton(content);
    plusButton->setIcon(QIcon(QStringLiteral(":img/misc/plus.svg")));
    plusButton->setIconSize(uiScaled(QSize(16, 16), this));
    connect(plusButton, &QPushButton::clicked, this, &ZoPDFMagnifyWindow::onZoomPlusButtonClicked);
    controls->addWidget(plusButton);

    zoomCombo = new QComboBox(content);
    zoomCombo->setInsertPolicy(QComboBox::NoInsert);
    zoomCombo->setEditable(true);
    zoomCombo->setFixedWidth(uiScaled(80, this));
    zoomEdit = new ZoLineEdit(zoomCombo);
    zoomCombo->setLineEdit(zoomEdit);
    zoomEdit->setMaxLength(zoomTextMaxLength);
    // An editable list checks its text through its line edit's validator, so one serves both.
    zoomEdit->setValidator(new QRegExpValidator(QRegExp(zoomPattern), zoomEdit));
    zoomCombo->setCompleter(nullptr);
    zoomEdit->setCompleter(nullptr);
    for (double step : steps)
        zoomCombo->addItem(zoomText(step));
    connect(zoomEdit, &QLineEdit::editingFinished, this, &ZoPDFMagnifyWindow::onZoomLineEditEditingFinished);
    connect(zoomCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZoPDFMagnifyWindow::onZoomComboBoxCurrentIndexChanged);
    connect(zoomCombo, QOverload<int>::of(&QComboBox::activated), this, &ZoPDFMagnifyWindow::onZoomComboBoxActivated);
    controls->addWidget(zoomCombo);

    updateZoomControls();
}

ZoPDFMagnifyWindow::~ZoPDFMagnifyWindow()
{
    // QWidget's destructor hides the window, which takes the focus from the zoom field and
    // so finishes its editing: no child may call a slot of this window by then.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

QString ZoPDFMagnifyWindow::zoomText(double p_zoom)
{
    return commaPercentText(p_zoom);
}

bool ZoPDFMagnifyWindow::parseZoomText(const QString &p_text, double *p_percent)
{
    QString text = p_text;
    text.remove(QLatin1Char('%'));
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "nan" and "inf" would pass toDouble; the validator keeps them out of the line edit, but
    // the list's text may be set from outside.
    if (!ok || !std::isfinite(value))
        return false;
    *p_percent = value;
    return true;
}

void ZoPDFMagnifyWindow::updateZoomControls()
{
    zoomEdit->setText(zoomText(magnifier->zoom()));
    slider->setSliderPosition(qRound(magnifier->zoom() * 100.0));
}

void ZoPDFMagnifyWindow::onZoomLineEditEditingFinished()
{
    double percent = 0.0;
    if (!parseZoomText(zoomEdit->text(), &percent))
        return;
    magnifier->changeZoom(ZoPDFDocumentSingleViewBase::ZoomToValue, percent / 100.0);
    updateZoomControls();
    emit sRequestDocumentViewRepaint();
}

void ZoPDFMagnifyWindow::onZoomComboBoxCurrentIndexChanged(int p_index)
{
    Q_UNUSED(p_index);
    onZoomLineEditEditingFinished();
}

// Picking the entry that is already current changes no index, so without this the list
// would show the picked zoom while the view kept the one typed before.
void ZoPDFMagnifyWindow::onZoomComboBoxActivated(int p_index)
{
    Q_UNUSED(p_index);
    if (zoomEdit->text() != zoomText(magnifier->zoom()))
        onZoomLineEditEditingFinished();
}

void ZoPDFMagnifyWindow::onZoomSliderMoved(int p_position)
{
    magnifier->changeZoom(ZoPDFDocumentSingleViewBase::ZoomToValue, p_position / 100.0);
    updateZoomControls();
    emit sRequestDocumentViewRepaint();
}

void ZoPDFMagnifyWindow::onZoomMinusButtonClicked()
{
    magnifier->changeZoom(ZoPDFDocumentSingleViewBase::ZoomOutStep, 0.0);
    updateZoomControls();
    emit sRequestDocumentViewRepaint();
}

void ZoPDFMagnifyWindow::onZoomPlusButtonClicked()
{
    magnifier->changeZoom(ZoPDFDocumentSingleViewBase::ZoomInStep, 0.0);
    updateZoomControls();
    emit sRequestDocumentViewRepaint();
}

void ZoPDFMagnifyWindow::onLockCheckBoxStateChanged(int p_state)
{
    magnifier->setLocked(p_state == Qt::Checked);
    emit sRequestDocumentViewRepaint();
}

void ZoPDFMagnifyWindow::closeEvent(QCloseEvent *p_event)
{
    ZoCustomTitlebarWindow::closeEvent(p_event);
    p_event->accept();
    emit sClosed();
}

void ZoPDFMagnifyWindow::resizeEvent(QResizeEvent *p_event)
{
    ZoCustomTitlebarWindow::resizeEvent(p_event);
    emit sRequestDocumentViewRepaint();
}
