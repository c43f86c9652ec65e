#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a file written by a spreadsheet or a PLC tool: UTF-16 (either
// byte order) when it starts with its byte order mark or looks like UTF-16 by
// its zero bytes, else UTF-8 with or without a byte order mark. Bytes that are
// not UTF-8 are read as Latin-1, as older tools write it.
QString DecodeTextFile(const QByteArray& bytes);

// Reads CSV records one at a time. A field in double quotes may hold
// separators, line breaks and doubled quotes; a quote inside an unquoted field
// is an ordinary character. Records end at LF, CR LF or a lone CR. A quoted
// field the text ends inside runs to the end.
class CCsvRecordReader final {
public:
    struct Options {
        QChar separator = u',';
        // Logix files escape with '$' inside quoted texts ("$$", "$N", "$Q"):
        // the character after a '$' never ends the field. The escapes stay as written.
        bool dollarEscapes = false;
    };

    explicit CCsvRecordReader(QString text) : CCsvRecordReader(std::move(text), Options{}) {}
    CCsvRecordReader(QString text, Options options);

    // The next record; false at the end of the text. An empty line gives one empty field.
    bool Next(QStringList& fields);
    // The line the record last read began on, from 1.
    int LineNumber() const { return m_recordLine; }
    // How far the reader has come, for progress: characters read of Size().
    qsizetype Position() const { return m_pos; }
    qsizetype Size() const { return m_text.size(); }

private:
    QString m_text;
    Options m_options;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 0;
};

// A field as CSV writes it: an empty text stays empty; any other is put in
// double quotes with every double quote inside doubled.
QString QuoteCsvField(const QString& text);

// Whether every field of a record is empty or white space.
bool IsBlankRecord(const QStringList& fields);
