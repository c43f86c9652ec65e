#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TestApplication::TestApplication()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no scratch directory");
    for (const char* folder : {"program", "documents", "temp"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    m_app = std::make_unique<CCorvelMarqueeApp>(Environment(), m_ui);
}

TestApplication::~TestApplication() = default;

AppEnvironment TestApplication::Environment() const
{
    AppEnvironment environment;
    environment.programFolder = Path(QStringLiteral("program")) + QLatin1Char('/');
    environment.programFileName = QStringLiteral("vellix-editor");
    environment.documentsFolder = Path(QStringLiteral("documents"));
    environment.tempFolder = Path(QStringLiteral("temp"));
    environment.settingsFile = Path(QStringLiteral("settings.ini"));
    return environment;
}

CCorvelMarqueeApp& TestApplication::Restart()
{
    m_app.reset();
    m_app = std::make_unique<CCorvelMarqueeApp>(Environment(), m_ui);
    return *m_app;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}
