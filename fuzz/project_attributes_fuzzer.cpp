// Reads arbitrary bytes as the main file's attributes record, for base and
// extended devices. Besides memory errors it traps when a refused record
// changed the fields, or when a record that was read does not come back the
// same after being written and read again.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "project/projectattributes.h"

namespace {

void CheckRoundTrip(const CProjectAttributes& attributes, bool extended)
{
    const QByteArray written = attributes.BuildRecord(extended);
    CProjectAttributes again;
    if (!again.ParseRecord(written, extended) || again.BuildRecord(extended) != written)
        __builtin_trap();
}

void ParseOnce(const QByteArray& bytes, bool extended)
{
    CProjectAttributes attributes;
    attributes.SetPriorityListSize(42);
    const CProjectAttributes before = attributes;
    if (!attributes.ParseRecord(bytes, extended)) {
        if (!(attributes == before))
            __builtin_trap();
        return;
    }
    CheckRoundTrip(attributes, extended);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ParseOnce(bytes, false);
    ParseOnce(bytes, true);

    // Through the file as the project's load reads it.
    const QString path = application.Path(QStringLiteral("fuzz.klq"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    CProjectAttributes attributes;
    const CProjectAttributes before = attributes;
    if (attributes.Load(path, false))
        CheckRoundTrip(attributes, false);
    else if (!(attributes == before))
        __builtin_trap();
    return 0;
}
