// The deferred icon: every request goes to the icon loadIcon gives, read on the first one.
#include "app/zodeferrediconengine.h"

#include "app/zoiconloader.h"

// Puts off loadIcon until something needs the icon, then forwards the request to the icon it gave.
// Construction only stores the path; the forwarding methods reach the icon through icon(), which
// fills real on its first call, so real must not be used directly. Asking for the key or cloning
// does not load anything.
ZoDeferredIconEngine::ZoDeferredIconEngine(const QString &p_path) : path(p_path) {}

ZoDeferredIconEngine::~ZoDeferredIconEngine() = default;

QIcon &ZoDeferredIconEngine::icon() const
{
    // The flag, not real.isNull(), decides: a null icon from loadIcon would otherwise be loaded
    // again on every request.
    if (!loaded) {
        real = loadIcon(path);
        loaded = true;
    }
    return real;
}

void ZoDeferredIconEngine::paint(QPainter *p_painter, const QRect &p_rect, QIcon::Mode p_mode, QIcon::State p_state)
{
    // QIcon::paint has already fitted and aligned the rectangle to the icon's actual size.
    icon().paint(p_painter, p_rect, Qt::AlignCenter, p_mode, p_state);
}

QSize ZoDeferredIconEngine::actualSize(const QSize &p_size, QIcon::Mode p_mode, QIcon::State p_state)
{
    return icon().actualSize(p_size, p_mode, p_state);
}

QPixmap ZoDeferredIconEngine::pixmap(const QSize &p_size, QIcon::Mode p_mode, QIcon::State p_state)
{
    return icon().pixmap(p_size, p_mode, p_state);
}

void ZoDeferredIconEngine::addPixmap(const QPixmap &p_pixmap, QIcon::Mode p_mode, QIcon::State p_state)
{
    // Loading comes first here too; a pixmap added to an unloaded real would be lost when icon()
    // assigns it.
    icon().addPixmap(p_pixmap, p_mode, p_state);
}

void ZoDeferredIconEngine::addFile(const QString &p_fileName, const QSize &p_size, QIcon::Mode p_mode,
                                   QIcon::State p_state)
{
    icon().addFile(p_fileName, p_size, p_mode, p_state);
}

QString ZoDeferredIconEngine::key() const
{
    return QStringLiteral("ZoDeferredIconEngine");
}

QIconEngine *ZoDeferredIconEngine::clone() const
{
    // The copy takes over path, real and loaded, so a clone made before the first request loads
    // the icon for itself. The caller owns it.
    return new ZoDeferredIconEngine(*this);
}

QList<QSize> ZoDeferredIconEngine::availableSizes(QIcon::Mode p_mode, QIcon::State p_state) const
{
    return icon().availableSizes(p_mode, p_state);
}

QString ZoDeferredIconEngine::iconName() const
{
    return icon().name();
}

void ZoDeferredIconEngine::virtual_hook(int p_id, void *p_data)
{
    // QIcon::isNull asks the engine through this hook and expects the answer in the bool behind
    // p_data. An honest answer needs the loaded icon.
    if (p_id == QIconEngine::IsNullHook) {
        *static_cast<bool *>(p_data) = icon().isNull();
        return;
    }
    QIconEngine::virtual_hook(p_id, p_data);
}
