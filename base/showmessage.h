#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <tuple>
#include <type_traits>

#include "base/messageids.h"
#include "base/messagetable.h"
#include "base/userinteraction.h"

// Shown when a message number has no text in the table.
inline QString MissingMessageText()
{
    return QString::fromUtf8(LoadMessageString(IDS_UNABLE_TO_LOAD_ERROR_STRING));
}

namespace showmessage_detail {
inline QByteArray PrintfArg(const QString& text) { return text.toUtf8(); }
inline QByteArray PrintfArg(const char* text) { return QByteArray(text ? text : ""); }
inline QByteArray PrintfArg(const std::string& text) { return QByteArray::fromStdString(text); }
inline QByteArray PrintfArg(const QByteArray& text) { return text; }
template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
T PrintfArg(T value) { return value; }

inline const char* Raw(const QByteArray& text) { return text.constData(); }
template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
T Raw(T value) { return value; }
}  // namespace showmessage_detail

// Formats a printf-style format with the arguments; strings of any kind may be
// passed for %s.
template <typename... Args>
QString FormatPrintf(const char* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return QString::fromUtf8(QByteArray(format).replace("%%", "%"));
    } else {
        const auto converted = std::make_tuple(showmessage_detail::PrintfArg(args)...);
        return std::apply(
            [format](const auto&... values) { return QString::asprintf(format, showmessage_detail::Raw(values)...); },
            converted);
    }
}

// Where every numbered message goes: the application object sets its own for
// its lifetime and clears it (nullptr) when it ends.
void SetCurrentUserInteraction(CUserInteraction* userInteraction);

// The user interaction set last, or a console fallback when none is set (a
// tool run before the application object is made).
CUserInteraction& CurrentUserInteraction();

// Shows an already formatted text; returns the button pressed.
int ShowMessageText(const QString& text, unsigned type);

// Loads message id, formats it with the arguments and shows it with the buttons
// and icon of type; returns the button pressed. An unknown number shows the
// fallback text with an OK button and returns OK.
template <typename... Args>
int ShowMessage(int id, unsigned type, const Args&... args)
{
    const char* format = LoadMessageString(id);
    if (format == nullptr) {
        ShowMessageText(MissingMessageText(), MessageBoxType::Ok);
        return MessageBoxButton::Ok;
    }
    return ShowMessageText(FormatPrintf(format, args...), type);
}

// The text message id would show, formatted; the fallback text for an unknown number.
template <typename... Args>
QString MessageText(int id, const Args&... args)
{
    const char* format = LoadMessageString(id);
    if (format == nullptr)
        return MissingMessageText();
    return FormatPrintf(format, args...);
}
