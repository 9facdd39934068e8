#include "app/files_written.h"

const char* kindName(ApplicationKind kind) {
    switch (kind) {
        case ApplicationKind::New:
            return "new application";
        case ApplicationKind::Update:
            return "update application";
        case ApplicationKind::Removal:
            break;
    }
    return "removal application";
}

std::string wroteLine(const WrittenFile& file) {
    return "Wrote " + file.name + " (" + kindName(file.kind) + ")";
}
