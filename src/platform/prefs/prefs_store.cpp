#include "platform/prefs/prefs_store.h"

namespace engine {

std::string_view TypeName(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Missing:
            return "missing";
        case StoredValue::Type::Text:
            return "text";
        case StoredValue::Type::Integer:
            return "integer";
        case StoredValue::Type::Real:
            return "real";
        case StoredValue::Type::Blob:
            return "blob";
        case StoredValue::Type::Null:
            return "null";
    }
    return "unknown";
}

}  // namespace engine
