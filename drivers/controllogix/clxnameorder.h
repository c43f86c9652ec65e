#pragma once

#include <QString>

namespace clx {

// Orders tag names the way a user reads them: letters case-insensitively and
// runs of digits by value, so "Recipe[9]" comes before "Recipe[10]".
class ClxNameOrder {
public:
    static int Compare(QStringView a, QStringView b);
};

}  // namespace clx
