/*
 * Reads ZIP archives through libzip. The archive and its one open entry are held in unique_ptrs
 * whose deleters call zip_discard and zip_fclose. ReadChunk reads at most 256 KiB per call, and
 * ReadEntry gathers a whole entry from those chunks under a size limit.
 */
#include "platform/zipentrystream.h"

#include <zip.h>

#include <QFile>

namespace {
constexpr qsizetype kChunkSize = 256 * 1024;
}

void CZipEntryStream::ArchiveClose::operator()(zip* archive) const
{
    // zip_discard closes the archive without writing anything, which matches its read-only
    // opening.
    zip_discard(archive);
}

void CZipEntryStream::FileClose::operator()(zip_file* file) const
{
    zip_fclose(file);
}

CZipEntryStream::~CZipEntryStream()
{
    // The entry must be closed before its archive.
    m_entry.reset();
}

bool CZipEntryStream::OpenArchive(const QString& path)
{
    // The open entry belongs to the old archive, so it is closed before m_archive is replaced.
    m_entry.reset();
    int error = 0;
    // QFile::encodeName gives the local file-name encoding. libzip's error code is not kept.
    m_archive.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    return m_archive != nullptr;
}

bool CZipEntryStream::HasEntry(const QString& name) const
{
    return m_archive && zip_name_locate(m_archive.get(), name.toUtf8().constData(), 0) >= 0;
}

bool CZipEntryStream::OpenEntry(const QString& name)
{
    m_entry.reset();
    // Failed() describes only the current entry.
    m_failed = false;
    if (!m_archive)
        return false;
    m_entry.reset(zip_fopen(m_archive.get(), name.toUtf8().constData(), 0));
    return m_entry != nullptr;
}

QByteArray CZipEntryStream::ReadChunk()
{
    if (!m_entry)
        return {};
    // A fresh buffer is cut down to the bytes actually read, so an empty result means the end of
    // the entry.
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    const zip_int64_t got = zip_fread(m_entry.get(), chunk.data(), zip_uint64_t(chunk.size()));
    if (got < 0) {
        // A read error closes the entry, so every later call returns empty.
        m_failed = true;
        m_entry.reset();
        return {};
    }
    chunk.truncate(qsizetype(got));
    return chunk;
}

bool CZipEntryStream::ReadEntry(const QString& name, qint64 limit, QByteArray* bytes)
{
    bytes->clear();
    if (!OpenEntry(name))
        return false;
    for (QByteArray chunk = ReadChunk(); !chunk.isEmpty(); chunk = ReadChunk()) {
        // The limit is checked before appending, so bytes never exceeds it. With a limit of 100
        // and 80 bytes held, a 30-byte chunk is refused.
        if (bytes->size() + chunk.size() > limit) {
            m_entry.reset();
            return false;
        }
        bytes->append(chunk);
    }
    m_entry.reset();
    // A read error also ends the loop with an empty chunk; m_failed tells it apart from a normal
    // end.
    return !m_failed;
}
