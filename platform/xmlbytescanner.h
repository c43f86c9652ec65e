#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <string>
#include <vector>

// A small pull scanner for the XML of spreadsheet parts: elements, their
// attributes and their text, read straight from UTF-8 bytes that arrive in
// pieces. It is several times faster than a general XML reader on sheets of
// millions of cells. Anything beyond plain elements and text (a document type
// declaration, an unknown entity, tags that do not match) is an error; the
// scanner never reads past the bytes it was given.
class CXmlByteScanner final {
public:
    enum class Token { StartElement, EndElement, Text, End, Error };

    // more() hands over the next piece of the document, empty at its end.
    explicit CXmlByteScanner(std::function<QByteArray()> more);

    Token Next();
    // The element's local name (its prefix dropped), for Start- and EndElement.
    QByteArrayView Name() const { return m_name; }
    // The value of the current start element's attribute with this local
    // name, entities decoded; empty when it has none.
    QString Attribute(QByteArrayView localName) const;
    // The same, as the bytes stand (entities not decoded), good until Next().
    QByteArrayView RawAttribute(QByteArrayView localName) const;
    // The current text token, entities decoded.
    QString Text() const;
    // All text up to the end of the element just started, which is consumed.
    // False on an error in it.
    bool ReadElementText(QString* text);

private:
    bool Fill(qsizetype needed);
    qsizetype Find(QByteArrayView what, qsizetype from);
    Token Fail();
    Token ScanTag();

    std::function<QByteArray()> m_more;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_exhausted = false;
    bool m_failed = false;
    bool m_pendingEnd = false;
    // Views into m_buffer or m_open, good until the next call of Next().
    QByteArrayView m_name;
    QByteArrayView m_attributes;  // the raw text between the name and the tag's end
    QByteArray m_text;  // the current text, entities decoded
    std::vector<std::string> m_open;  // short names stay inside the string, unallocated
    std::string m_closedName;         // the name of a self-closed element, for its end
};

// Decodes the five predefined entities and character references; false on
// anything else.
bool DecodeXmlText(QByteArrayView raw, QByteArray* decoded);
