// The sound player, a module of its own that the program loads when it first plays a sound:
// the multimedia stack (its audio server client and codec libraries) costs start-up time
// and memory that the first page on the screen never needs.
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

// A sound effect with p_owner as parent that plays p_source; the caller plays it through its
// play() slot, so that only this module links the multimedia library.
extern "C" Q_DECL_EXPORT QObject *zoNewSoundEffect(QObject *p_owner, const QUrl *p_source)
{
    if (!p_source)
        return nullptr;
    auto *effect = new QSoundEffect(p_owner);
    effect->setSource(*p_source);
    return effect;
}
