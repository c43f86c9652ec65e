#pragma once

#include <QString>
#include <optional>

// Booleans in imported, exported and printed lists are the texts "YES" and "NO".
QString YesNoText(bool value);
// Trimmed and without regard to case, a text that does not sort before "YES" is
// yes, one that sorts between "NO" and "YES" is no; empty text and text that
// sorts before "NO" are refused.
std::optional<bool> ParseYesNo(const QString& text);
