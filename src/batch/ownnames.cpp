/*
 * Checks at build time that the journal and the kept folder bear own names, and words the reason
 * for refusing such names.
 */
#include "batch/ownnames.h"

#include "batch/kept.h"
#include "batch/records.h"

static_assert(IsOwnName(JOURNAL_NAME) && IsOwnName(KEPT_FOLDER));

std::string OwnNameReason() {
  return std::string(RECORD_FOLDER) + " and names beginning with " + std::string(OWN_NAME_PREFIX) +
         " are zanto's own";
}
