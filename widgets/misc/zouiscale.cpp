// The widget kit's size factor.
#include "widgets/misc/zouiscale.h"

#include "app/zoapplication.h"
#include "app/zostylesheetloader.h"

#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>

double uiScale(const QWidget *p_widget)
{
    if (!p_widget)
        return 1.0;
    // In quarter steps: a screen a few dots off 96 dpi keeps the kit's exact pixel sizes.
    return std::max(1.0, std::round(p_widget->logicalDpiY() / 96.0 * 4.0) / 4.0);
}

int uiScaled(int p_pixels, const QWidget *p_widget)
{
    return int(std::lround(p_pixels * uiScale(p_widget)));
}

QSize uiScaled(const QSize &p_size, const QWidget *p_widget)
{
    return QSize(uiScaled(p_size.width(), p_widget), uiScaled(p_size.height(), p_widget));
}

QString uiScaledStyleSheet(const QString &p_sheet, const QWidget *p_widget)
{
    const double scale = uiScale(p_widget);
    if (scale == 1.0)
        return p_sheet;
    // A number glued to "px" and not part of a longer word or number: "-1px" and "10px"
    // scale, a colour like "#10px" cannot occur in a sheet.
    static const QRegularExpression length(QStringLiteral("(?<![\\w.])(\\d+)px\\b"));
    QString result;
    result.reserve(p_sheet.size());
    int done = 0;
    QRegularExpressionMatchIterator it = length.globalMatch(p_sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += p_sheet.midRef(done, match.capturedStart() - done);
        result += QString::number(std::lround(match.capturedRef(1).toInt() * scale));
        result += QLatin1String("px");
        done = match.capturedEnd();
    }
    result += p_sheet.midRef(done);
    return result;
}

QString loadScaledStyleSheet(const QString &p_path, const QWidget *p_widget)
{
    if (const ZoApplication *app = ZoApplication::instance())
        return uiScaledStyleSheet(app->styleSheetLoader()->loadStyleSheet(p_path), p_widget);
    return QString();
}
