#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class CCorvelMarqueeApp;
class CProjectReader;

// Turns the temporary files of a read (CProjectReader) into the project file
// set whose main file is mainPath (".klq"), replacing what is there: the
// attributes become the main file, the PLC attribute bodies attribute files of
// their drivers, the tag image the tag database, the message images the two
// message files. False after the message of the part that failed.
bool ConvertDownloadedProject(CCorvelMarqueeApp& app, const QString& tempBase, const QString& mainPath);

// The attribute body inside a temporary PLC attributes file (its 32-byte
// header and length prefix taken off); none when the file is too short.
std::optional<QByteArray> ReadBackAttributeBody(const QByteArray& temporaryFile);

// Removes what a read named after mainPath left: the working set and the
// temporary files.
void RemoveDownloadedFiles(const QString& mainPath);

// Reads the marquee's program and makes it the working set at mainPath; the
// temporary files take mainPath's name, so the conversion only renames them.
// No project may be open: the read chooses the PLC drivers.
bool DownloadProject(CCorvelMarqueeApp& app, CProjectReader& reader, const QString& mainPath);
// DownloadProject into the temporary folder, packed into the single project
// file singlePath for off-line editing; the working set is removed afterwards.
bool DownloadProjectFile(CCorvelMarqueeApp& app, CProjectReader& reader, const QString& singlePath);
// Edits the marquee's project on-line: any open project is closed, the
// marquee read into the on-line working set ("ONLINEKL" in the temporary
// folder) and opened there. False when the close was cancelled or the read
// or the opening failed.
bool OpenMarqueeProjectOnline(CCorvelMarqueeApp& app, CProjectReader& reader);
