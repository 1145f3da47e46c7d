// Engine handles in item data.
#include "interaction/zopdfitemhandles.h"

#include <cstdint>

static_assert(sizeof(void *) <= sizeof(quint64), "a handle fits the stored integer");

QVariant ZoPDFItemHandles::handleToVariant(const void *p_handle)
{
    return QVariant::fromValue(quint64(reinterpret_cast<std::uintptr_t>(p_handle)));
}

void *variantToHandle(const QVariant &p_value)
{
    // quintptr is unsigned long here, which QVariant keeps as a type of its own.
    const int type = p_value.userType();
    if (type != QMetaType::ULongLong && !(type == QMetaType::ULong && sizeof(ulong) == sizeof(quint64)))
        return nullptr;
    return reinterpret_cast<void *>(std::uintptr_t(p_value.value<quint64>()));
}
