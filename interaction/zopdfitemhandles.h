// How engine handles (bookmarks, annotations, actions, destinations, form fields) travel in
// the data of list and tree items: as an unsigned 64-bit integer under HandleRole, with a
// link's page index under PageIndexRole.
#pragma once

#include <QVariant>

#include <type_traits>

class ZoPDFItemHandles
{
public:
    static constexpr int HandleRole = Qt::UserRole + 1;
    static constexpr int PageIndexRole = Qt::UserRole + 2;

    // The value an item stores for a handle.
    static QVariant handleToVariant(const void *p_handle);
};

// The handle an item's value holds, or null. A handle is an address, so only what the
// program itself stores counts: an unsigned 64-bit integer. A number in a string, a signed
// or floating value, or anything else gives null instead of an address made up from it.
void *variantToHandle(const QVariant &p_value);

template <typename Handle>
Handle variantToHandle(const QVariant &p_value)
{
    static_assert(std::is_pointer<Handle>::value, "engine handles are pointers");
    return static_cast<Handle>(variantToHandle(p_value));
}
