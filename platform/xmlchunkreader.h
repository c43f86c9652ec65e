#pragma once

#include <QXmlStreamReader>

#include "platform/zipentrystream.h"

// Feeds an XML entry of an archive to a stream reader piece by piece.
class CXmlChunkReader final {
public:
    explicit CXmlChunkReader(CZipEntryStream& archive) : m_archive(archive) {}

    bool Open(const QString& entry);
    // The next token, fetching more of the entry when the reader runs dry;
    // Invalid at the end or on a fault (then Failed() tells which).
    QXmlStreamReader::TokenType Next();
    bool Failed() const;
    QXmlStreamReader& Xml() { return m_xml; }
    // The text of the current element and everything inside it.
    QString ElementText();

private:
    CZipEntryStream& m_archive;
    QXmlStreamReader m_xml;
    bool m_exhausted = false;
};
