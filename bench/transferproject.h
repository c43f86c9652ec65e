// The editor side of the transfer benchmark: an application in a scratch
// folder with the built PLC drivers, holding a large project that it writes
// into a marquee and reads back.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"

struct TransferProjectSize {
    int messages = 5000;
    int powerUpMessages = 50;
    int tags = 3000;
};

class TransferEditor {
public:
    // Builds and saves the project; Error() tells what went wrong when it could not.
    explicit TransferEditor(const TransferProjectSize& size);
    ~TransferEditor();
    TransferEditor(const TransferEditor&) = delete;
    TransferEditor& operator=(const TransferEditor&) = delete;

    const QString& Error() const { return m_error; }
    void UseMarquee(quint16 port);
    void UseSerialPort(const QString& device);
    quint32 ProjectBytes();

    // The saved project opened again for the next write (a read-back replaces it).
    bool OpenProject();
    // Writes the open project, answering No to the copy into flash.
    bool Write();
    bool CloseProject();
    // Reads the marquee into a working set of its own; no project may be open.
    bool ReadBack();
    QStringList Shown() const { return m_ui.ShownTexts(); }

private:
    bool Fill(const TransferProjectSize& size);
    bool AddTags(int count);
    bool Fail(const QString& error);

    QTemporaryDir m_scratch;
    CScriptedUserInteraction m_ui;
    std::unique_ptr<CCorvelMarqueeApp> m_app;
    QString m_projectFile;
    QString m_readBackFile;
    QString m_error;
};
