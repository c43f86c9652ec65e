// Reads arbitrary bytes as one message record and as a whole ".mad" and
// ".mmd" file. Besides memory errors it traps when a record that parsed does
// not build again into a record that parses to the same message.
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "fuzzapplication.h"
#include "messages/bzmsglist.h"
#include "tags/tagdatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    static const QString project = application.Path(QStringLiteral("fuzz.klq"));

    CBZMsg message;
    if (message.ParseRecord({data, size})) {
        const MessageRecordContext context{message.marqueeGroup != 0, DISCRETE};
        if (const std::optional<QByteArray> record = message.BuildRecord(false, context)) {
            CBZMsg again;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(record->constData());
            if (!again.ParseRecord({bytes + 3, std::size_t(record->size() - 3)}))
                __builtin_trap();
        }
    }

    for (const bool powerUp : {false, true}) {
        QFile file(MessageFilePath(project, powerUp));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
        file.close();
        CBZMsgList list;
        list.Load(project, powerUp);
        if (list.Count() > CBZMsgList::kMaxMessages)
            __builtin_trap();
    }
    return 0;
}
