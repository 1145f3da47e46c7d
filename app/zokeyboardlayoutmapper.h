// The characters of the keys under the X server's current keyboard layout. Shortcuts
// are written with the character a key gives without Shift ("Ctrl+Shift+-"), while Qt
// reports the shifted key ('_'), and which key that is depends on the layout.
#pragma once

#include <QString>

#include <memory>

class QKeyEvent;

class ZoKeyboardLayoutMapper
{
public:
    // Connects to the X server of the DISPLAY environment variable; without one every
    // lookup gives an empty text.
    ZoKeyboardLayoutMapper();
    ~ZoKeyboardLayoutMapper();

    ZoKeyboardLayoutMapper(const ZoKeyboardLayoutMapper &) = delete;
    ZoKeyboardLayoutMapper &operator=(const ZoKeyboardLayoutMapper &) = delete;

    bool isConnected() const;

    // The character of the event's key at the first shift level of the layout group
    // the event was typed in; empty for an event without an X key code (synthesized
    // events, other platforms) and for keys that give no character there (dead keys,
    // function keys).
    QString unshiftedCharacter(const QKeyEvent &p_event);
    // The same for an X key code and the X modifier state of a key event.
    QString unshiftedCharacter(quint32 p_keycode, quint32 p_state);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
