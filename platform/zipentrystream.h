#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct zip;
struct zip_file;

// Reads one entry of a ZIP archive in pieces, so that a large entry is never
// held whole in memory.
class CZipEntryStream final {
public:
    CZipEntryStream() = default;
    ~CZipEntryStream();
    CZipEntryStream(const CZipEntryStream&) = delete;
    CZipEntryStream& operator=(const CZipEntryStream&) = delete;

    // Opens the archive; false when it is missing or not a ZIP archive.
    bool OpenArchive(const QString& path);
    // Opens the named entry (any earlier one is closed); false when absent.
    bool OpenEntry(const QString& name);
    bool HasEntry(const QString& name) const;
    // The next piece of the open entry; empty at its end, nullopt-like
    // failure is reported through Failed().
    QByteArray ReadChunk();
    bool Failed() const { return m_failed; }
    // The whole entry, refused when it unpacks to more than the limit.
    bool ReadEntry(const QString& name, qint64 limit, QByteArray* bytes);

private:
    struct ArchiveClose {
        void operator()(zip* archive) const;
    };
    struct FileClose {
        void operator()(zip_file* file) const;
    };
    std::unique_ptr<zip, ArchiveClose> m_archive;
    std::unique_ptr<zip_file, FileClose> m_entry;
    bool m_failed = false;
};
