#pragma once

#include "core/errors.h"

#include <QString>
#include <QStringList>

namespace store {

// Base of the store's expected failures. The text is what the operator sees.
class EStoreError : public core::Error
{
public:
    explicit EStoreError(const QString &message) : core::Error(message) {}
};

class EEngineError : public EStoreError
{
public:
    EEngineError(const QString &message, int engineCode);
    int engineCode() const { return m_engineCode; }
    // The store is held by another writer (SQLITE_BUSY or SQLITE_LOCKED).
    bool isBusy() const;
    // The disk holding the store is full: passes once space is freed.
    bool isDiskFull() const;

private:
    int m_engineCode;
};

class EUnableToObtainID : public EStoreError
{
public:
    EUnableToObtainID();
};

// A save of an edited row refused because the row was changed, or deleted,
// elsewhere since the edit began: nothing was written, and the cursor stays
// in edit mode with what the operator typed.
class EEditConflict : public EStoreError
{
public:
    EEditConflict(const QString &message, const QStringList &fields, bool rowGone)
        : EStoreError(message), m_fields(fields), m_rowGone(rowGone)
    {
    }
    // The fields changed meanwhile, by name; empty when the row is gone.
    const QStringList &fields() const { return m_fields; }
    bool rowGone() const { return m_rowGone; }

private:
    QStringList m_fields;
    bool m_rowGone;
};

using core::EAbort;

} // namespace store
