// The characters of the keys under the X server's current keyboard layout.
#include "app/zokeyboardlayoutmapper.h"

#include <QKeyEvent>

#include <xcb/xcb.h>
// The protocol header names a field after a C++ keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

struct ZoKeyboardLayoutMapper::Connection
{
    xcb_connection_t *x = nullptr;
    xkb_context *context = nullptr;
    xkb_keymap *keymap = nullptr;
    int32_t device = -1;
    uint8_t xkbEventBase = 0;
    bool keymapStale = true;

    ~Connection()
    {
        if (keymap)
            xkb_keymap_unref(keymap);
        if (context)
            xkb_context_unref(context);
        if (x)
            xcb_disconnect(x);
    }

    bool open()
    {
        x = xcb_connect(nullptr, nullptr);
        if (!x || xcb_connection_has_error(x))
            return false;
        if (!xkb_x11_setup_xkb_extension(x, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEventBase,
                                         nullptr))
            return false;
        device = xkb_x11_get_core_keyboard_device_id(x);
        if (device < 0)
            return false;
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context)
            return false;
        // The user may switch the layout while the program runs: the server then tells
        // this connection, and the next lookup reads the new keymap.
        const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        const uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
                                  | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS
                                  | XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS
                                  | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
        xcb_xkb_select_events_details_t details = {};
        details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
        xcb_xkb_select_events_aux(x, xcb_xkb_device_spec_t(device), events, 0, events, mapParts, mapParts,
                                  &details);
        xcb_flush(x);
        return !xcb_connection_has_error(x);
    }

    // Reads the notifications that came since the last lookup; a layout change makes
    // the keymap stale.
    void drainEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == xkbEventBase)
                keymapStale = true;
            free(event);
        }
    }

    xkb_keymap *currentKeymap()
    {
        drainEvents();
        if (keymapStale || !keymap) {
            xkb_keymap *fresh = xkb_x11_keymap_new_from_device(context, x, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
            if (fresh) {
                if (keymap)
                    xkb_keymap_unref(keymap);
                keymap = fresh;
                keymapStale = false;
            }
        }
        return keymap;
    }
};

ZoKeyboardLayoutMapper::ZoKeyboardLayoutMapper() : connection(std::make_unique<Connection>())
{
    if (!connection->open())
        connection.reset();
}

ZoKeyboardLayoutMapper::~ZoKeyboardLayoutMapper() = default;

bool ZoKeyboardLayoutMapper::isConnected() const
{
    return connection && !xcb_connection_has_error(connection->x);
}

QString ZoKeyboardLayoutMapper::unshiftedCharacter(const QKeyEvent &p_event)
{
    // Events made by the program or a test carry no X key code; guessing from Qt's key
    // would be wrong on every layout but one.
    if (p_event.nativeScanCode() == 0)
        return QString();
    return unshiftedCharacter(p_event.nativeScanCode(), p_event.nativeModifiers());
}

QString ZoKeyboardLayoutMapper::unshiftedCharacter(quint32 p_keycode, quint32 p_state)
{
    if (!isConnected())
        return QString();
    xkb_keymap *keymap = connection->currentKeymap();
    if (!keymap || !xkb_keycode_is_legal_x11(p_keycode))
        return QString();
    xkb_state *state = xkb_state_new(keymap);
    if (!state)
        return QString();
    // The layout group the key was typed in sits in bits 13 and 14 of the X state;
    // the state wraps an index beyond the key's groups the way the server does.
    const xkb_layout_index_t group = (p_state >> 13) & 0x3;
    xkb_state_update_mask(state, 0, 0, 0, 0, 0, group);
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state, p_keycode);
    xkb_state_unref(state);
    if (layout == XKB_LAYOUT_INVALID)
        return QString();
    const xkb_keysym_t *symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, p_keycode, layout, 0, &symbols) < 1)
        return QString();
    const uint32_t character = xkb_keysym_to_utf32(symbols[0]);
    // Control characters (Tab, Return, Escape, Delete) have names of their own in key
    // sequences; only printable characters spell a sequence.
    if (character < 0x20 || character == 0x7f)
        return QString();
    const uint ucs4 = character;
    return QString::fromUcs4(&ucs4, 1);
}
