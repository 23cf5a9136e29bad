/*
 * Decides whether a value binds as SQL null: one that is null itself, or one holding a string,
 * byte array, date-time, date or time that is null.
 */
#include "store/engine.h"

#include <QDateTime>

namespace store {

bool isNullBinding(const QVariant &v)
{
    if (v.isNull())
        return true;
    // The held value is checked by type; an empty but non-null QString is not null, and numbers
    // count as set.
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace store
