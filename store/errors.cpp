/*
 * Builds the store's errors; the unique-ID failure carries a fixed translated message.
 */
#include "store/errors.h"

#include "localization/texts.h"

namespace store {

EEngineError::EEngineError(const QString &message, Failure failure)
    : EStoreError(message), m_failure(failure)
{
}

EUnableToObtainID::EUnableToObtainID() : EStoreError(loc::text("Cannot create unique ID")) {}

} // namespace store
