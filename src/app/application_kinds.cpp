/*
 * Scans the one table in either direction: from a kind to its words, and from a status word back
 * to its kind.
 */
#include "app/application_kinds.h"

namespace {

const KindEntry& entryOf(ApplicationKind kind) {
    for (const KindEntry& entry : applicationKinds)
        if (entry.kind == kind) return entry;
    // A kind outside the table gets the last entry, REMOVE, so callers always have a string.
    return applicationKinds.back();
}

}  // namespace

const char* statusText(ApplicationKind kind) {
    return entryOf(kind).status;
}

const char* kindName(ApplicationKind kind) {
    return entryOf(kind).name;
}

std::optional<ApplicationKind> kindOfStatus(std::string_view status) {
    for (const KindEntry& entry : applicationKinds)
        if (status == entry.status) return entry.kind;
    return std::nullopt;
}
