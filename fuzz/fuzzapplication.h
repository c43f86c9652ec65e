#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/corvelmarqueeapp.h"
#include "base/userinteraction.h"

// An application object in a scratch folder whose messages go nowhere: the
// fuzzers look for crashes, not for message texts.
class FuzzApplication final {
public:
    FuzzApplication();
    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    class CSilentUserInteraction final : public CUserInteraction {
    public:
        int ShowMessageBox(const QString&, unsigned type) override { return DefaultButtonFor(type); }
    };

    QTemporaryDir m_dir;
    CSilentUserInteraction m_ui;
    std::unique_ptr<CCorvelMarqueeApp> m_app;
};
