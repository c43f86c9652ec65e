#pragma once

#include <QByteArray>
#include <QString>

class CTagDatabase;

// The compiled bytes read back as words (most significant byte first) and
// shown as tokens: tags by name in angle brackets, constants by value, IF
// with its offsets, the store as STORE.
QString CompiledExpressionTokens(const QByteArray& compiled, const CTagDatabase& tags);
