#pragma once

#include <QString>
#include <QTemporaryDir>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"

// A project at its limits — 65000 messages, 500 power-up messages, 30000 tags
// and 100 network marquees — saved as a single project file in a scratch
// folder whose application object the benchmark then drives.
inline constexpr int kLargeProjectTags = 30000;
inline constexpr int kLargeProjectMessages = 65000;
inline constexpr int kLargeProjectPowerUpMessages = 500;
inline constexpr int kLargeProjectMarquees = 100;

class LargeProject {
public:
    LargeProject();

    bool Ready() const { return m_ready; }
    QString SinglePath() const { return m_dir.filePath(QStringLiteral("documents/plant.vlx")); }
    QString Folder() const { return m_dir.path(); }
    CCorvelMarqueeApp& App() { return m_app; }

private:
    void Fill();

    QTemporaryDir m_dir;
    CScriptedUserInteraction m_ui;
    CCorvelMarqueeApp m_app;
    bool m_ready = false;
};
