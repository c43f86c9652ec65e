#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "platform/commchannel.h"

// Puts an uploaded file back together from its chunks, which arrive in order;
// a chunk at offset 0 starts a new file.
class CSimUploadAssembler {
public:
    enum class Result {
        Incomplete,
        Complete,  // the last chunk arrived: File() is the whole file
        Refused,   // out of order, or beyond the size the file announced
    };
    Result Add(const CommRequest& chunk);
    const QByteArray& File() const { return m_file; }

private:
    QByteArray m_file;
    quint32 m_totalLength = 0;
};
