#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>

// The value width of each tag, read from the tag database image the editor
// wrote (command 97): what a monitored tag's value takes in a reply.
struct SimTagWidth {
    quint8 dataType = 0;
    quint8 width = 0;
};

// Every tag of the image, those after expression tags included; none when
// the image cannot be walked to its end (SimTagDatabase::Parse).
std::map<quint16, SimTagWidth> SimTagWidthsOf(const QByteArray& tagDatabaseImage);
