// Reads arbitrary bytes as a project options file. Besides memory errors it
// traps when a refused file changed the preferences, or when preferences that
// were read do not come back the same after being written and read again.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "project/projectoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString mainPath = application.Path(QStringLiteral("fuzz.klq"));
    {
        QFile file(application.Path(QStringLiteral("fuzz.mpo")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }

    CProjectOptions options;
    options.SetTagNameAsAddress(true);
    const CProjectOptions before = options;
    if (!options.Load(mainPath, 5)) {
        if (!(options == before))
            __builtin_trap();
        return 0;
    }
    CProjectOptions again;
    again.SetDeviceType(options.DeviceType());
    if (!again.ParseFile(options.BuildFile(false)) || !(again == options))
        __builtin_trap();
    return 0;
}
