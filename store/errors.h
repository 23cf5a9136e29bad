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

// What kind of failure an engine met, each engine's own codes read into
// the few the store acts on.
enum class Failure
{
    Other,
    Busy,           // another writer holds the store or the row
    ConnectionLost, // the server cannot be reached
    DiskFull,       // passes once space is freed
    Constraint      // a key or rule of the tables refused the row
};

class EEngineError : public EStoreError
{
public:
    EEngineError(const QString &message, Failure failure);
    Failure failure() const { return m_failure; }
    // Passes by itself: another writer holds the store, or the server is
    // away. Tried again later, nothing acknowledged meanwhile.
    bool isBusy() const
    {
        return m_failure == Failure::Busy || m_failure == Failure::ConnectionLost;
    }
    bool isDiskFull() const { return m_failure == Failure::DiskFull; }

private:
    Failure m_failure;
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
