// vellix-mkdrv: writes the marquee-side file of a PLC driver at build time.
// Usage: vellix-mkdrv OUTPUT FAMILY MODEL REVISION STEM (REVISION as "A1").
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstring>

#include "platform/plcdriverfile.h"

int main(int argc, char** argv)
{
    if (argc != 6 || std::strlen(argv[4]) < 2) {
        std::fprintf(stderr, "usage: vellix-mkdrv OUTPUT FAMILY MODEL REVISION STEM\n");
        return 2;
    }
    PlcDriverFile file;
    file.family = std::uint8_t(QByteArray(argv[2]).toUInt(nullptr, 0));
    file.model = std::uint8_t(QByteArray(argv[3]).toUInt(nullptr, 0));
    file.revision = argv[4][0];
    file.subRevision = std::uint8_t(QByteArray(argv[4] + 1).toUInt());
    // The simulator reads this line to know which PLC protocol the sign now speaks.
    file.payload = QByteArray("VELLIX PLC DRIVER ") + argv[5] + ' ' + QByteArray::number(file.family) + '/' +
                   QByteArray::number(file.model) + ' ' + argv[4] + '\n';
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(file.Bytes()) < 0 || !out.commit()) {
        std::fprintf(stderr, "vellix-mkdrv: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
