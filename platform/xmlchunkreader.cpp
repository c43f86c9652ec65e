/*
 * Wraps a QXmlStreamReader around an entry read through a CZipEntryStream. Open() resets the
 * reader and opens the entry. Next() adds another chunk whenever the reader stops at a premature
 * end, and ElementText() collects text through Next().
 */
#include "platform/xmlchunkreader.h"

bool CXmlChunkReader::Open(const QString& entry)
{
    m_xml.clear();
    m_exhausted = false;
    return m_archive.OpenEntry(entry);
}

QXmlStreamReader::TokenType CXmlChunkReader::Next()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        // Only a premature end before the entry is exhausted triggers a read. After the last chunk
        // the reader's token, even Invalid, is returned as it is.
        if (token != QXmlStreamReader::Invalid || m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError
            || m_exhausted)
            return token;
        const QByteArray chunk = m_archive.ReadChunk();
        if (chunk.isEmpty())
            m_exhausted = true;
        else
            m_xml.addData(chunk);
    }
}

bool CXmlChunkReader::Failed() const
{
    // A premature end that remains after the last chunk is a reader error, so a truncated entry
    // also counts as failed.
    return m_archive.Failed() || (m_xml.hasError() && m_xml.error() != QXmlStreamReader::NoError);
}

// Stops at Invalid and then returns whatever text was gathered so far.
QString CXmlChunkReader::ElementText()
{
    QString text;
    for (int depth = 1; depth > 0;) {
        switch (Next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += m_xml.text();
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}
